/*
 * Runs one match from the chosen map to the end panels. At creation the selection held in
 * AppController is mended; at start Instance is published and the map object switched on, and the
 * level under it calls back into SpawnPlayers, which places the player's fighter before the
 * coordinator adds the others. The match ends through LvlComplete or LvlFailed, which set the
 * decided flag at once and leave the timed presentation to coroutines. Those coroutines look the
 * interface up again after a wait instead of keeping a pointer across it.
 */
#include "match/game_manager.h"

#include <string>

#include "combat/camera_orbit.h"
#include "combat/enemy_collective_controller.h"
#include "combat/fighter_controller.h"
#include "combat/match_log.h"
#include "combat/match_stats.h"
#include "combat/redirector.h"
#include "economy/currency_manager.h"
#include "economy/player_sel_manager.h"
#include "ads/ads_manager.h"
#include "frontend/audio_manager.h"
#include "match/lvl_manager.h"
#include "match/singletons.h"
#include "match/ui_manager.h"
#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/content/reflect.h"
#include "platform/content/template.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/missing_reference.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/statics.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"
#include "progression/app_controller.h"
#include "progression/catalogues.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble {

// Empty until start has run, and again after the statics reset registered at the end of this file,
// so LvlManager tests it before use.
Ref<GameManager> GameManager::Instance;

namespace {
// An unassigned panel or button is skipped, so callers only have to check the UIManager that holds
// the reference.
void show(const Ref<Object>& o, bool on) {
    if (o) o->set_active(on);
}
}  // namespace

void GameManager::awake() {
    // A scene left while paused or in a punch's slow motion must not start
    // this match frozen or slowed.
    engine().set_time_scale(1);
    KeepSelectionOnTheMaps();
}

void GameManager::KeepSelectionOnTheMaps() {
    // Here at creation, before any first frame: the level text, the progress
    // key and the next-level button all read the selection that is played.
    int map = AppController::SelectedEnvironment;
    // The range test comes first, so a bad number never reaches the index; the last term also
    // refuses a slot that exists but is empty. With three filled slots, 2 passes while 3 and -1
    // fail.
    auto has_map = [&](int m) { return m >= 0 && m < static_cast<int>(_gameModes.size()) && _gameModes[m]; };
    if (!has_map(map)) {
        if (!has_map(0)) {
            log_error("map number " + std::to_string(map) +
                      " has no map object and neither has map 0: no level is set up; list the maps in order in "
                      "GameManager._gameModes");
            return;
        }
        log_error("map number " + std::to_string(map) + " has no map object (the game scene has " +
                  std::to_string(_gameModes.size()) + " maps): playing map 0");
        // Both copies change: the level check below goes on with the local, while MapObject and
        // the progress key read the static.
        AppController::SelectedEnvironment = map = 0;
    }
    Modes* modes = _gameModes[map]->get_component<Modes>();
    // A map object without a Modes component counts as zero levels, so both cases share the
    // message below and leave the level number as it was.
    int count = modes ? static_cast<int>(modes->Levels.size()) : 0;
    if (count == 0) {
        log_error("map " + std::to_string(map) + " has no levels: nothing is set up; list its level objects in "
                  "Modes.Levels of \"" + _gameModes[map]->path() + "\"");
        return;
    }
    int level = AppController::SelectedLevelId;
    if (level >= 0 && level < count) return;
    // A negative number goes to the first level, one past the end to the last: with 5 levels, -2
    // becomes 0 and 7 becomes 4. The count is at least 1 here, so the result is a valid index.
    int played = level < 0 ? 0 : count - 1;
    log_error("level number " + std::to_string(level) + " is not on map " + std::to_string(map) + " (it has " +
              std::to_string(count) + " levels, numbers 0 to " + std::to_string(count - 1) +
              "): playing level number " + std::to_string(played));
    AppController::SelectedLevelId = played;
}

void GameManager::start() {
    if (AdsManager::instance) AdsManager::instance->CloseBannerAd();
    // Must come before the map is switched on below: the level's own start looks Instance up and,
    // finding none, logs an error and spawns nobody.
    Instance = this;
    if (AudioManager::instance) {
        stop_sound("MainMenu");
        play_sound("Game");
    }
    if (Object* map = MapObject()) map->set_active(true);
}

Object* GameManager::MapObject() const {
    // The cast turns a negative number into a huge unsigned one, so the single comparison below
    // refuses both ends of the range.
    auto map = static_cast<std::size_t>(AppController::SelectedEnvironment);
    return map < _gameModes.size() ? _gameModes[map].get() : nullptr;
}

Modes* GameManager::SelectedMap() const {
    Object* map = MapObject();
    return map ? map->get_component<Modes>() : nullptr;
}

void GameManager::SpawnPlayers(const std::vector<Ref<Object>>& SpawnPos, int TotalTeams, int TeamSize,
                               PlayerType PT) {
    // The game scene's content check keeps shipped levels from each of these;
    // content it cannot see into (a placed template) still must not crash.
    const int character = PlayerSelManager::selectedPlayer;
    // Tested left to right, so no term reads through a missing catalogue or row. This and the
    // spawn point are settled before anything is created, so a refusal leaves no fighter behind.
    const bool has_row = My_PlayerCardList && character >= 0 &&
                         character < static_cast<int>(My_PlayerCardList->_playerData.size()) &&
                         My_PlayerCardList->_playerData[static_cast<std::size_t>(character)].Template;
    Object* point = SpawnPos.empty() ? nullptr : SpawnPos[0].get();
    if (!has_row || !point) {
        log_error(!point ? "the level has no spawn point for the player's fighter: no match starts; list its spawn "
                           "points in LvlManager.SpawnPos"
                         : "the player's catalogue (My_PlayerCardList) has no fighter for character " +
                               std::to_string(character) + ": no match starts; give it a row for every character");
        return;
    }
    const auto& row = My_PlayerCardList->_playerData[static_cast<std::size_t>(character)];
    const Transform& at = point->transform();
    Object* fighter = instantiate(*row.Template, at.position(), at.rotation());
    // Set before the Redirector check: if that one gives up, the fighter already stands in the
    // scene and is counted, but gets no camera, opponents or start banner.
    ActivePlayer = fighter;
    ++MatchStats::spawned;
    match_log("spawn: " + fighter_name(*fighter) + ", team 1");
    Redirector* redirector = fighter->get_component<Redirector>();
    if (!redirector) {
        log_error("the player's fighter \"" + row.Template->file() +
                  "\" has no Redirector on its root: nothing follows it and no match starts; add one");
        return;
    }
    ActivePlayerBody = redirector->Body;

    CameraOrbit* orbit = MainCam ? MainCam->object().get_component<CameraOrbit>() : nullptr;
    // Target and match are filled in here, but the orbit is enabled only after the opponents have
    // been spawned.
    if (orbit) {
        orbit->target = redirector->hitController;
        orbit->match = this;
    }
    if (My_EnemyCollectiveController) {
        My_EnemyCollectiveController->object().set_active(true);
        // The coordinator gets the whole list of spawn points, of which the player's fighter has
        // already taken the first.
        My_EnemyCollectiveController->SpawnEnemies(this, SpawnPos, redirector, TotalTeams, TeamSize,
                                                   PlayerSelManager::selectedPlayer, PT);
    } else {
        log_missing_reference(*this, "My_EnemyCollectiveController", "no computer fighter joins the match");
    }
    if (orbit) orbit->set_enabled(true);
    start_sequence(Starting());
}

Sequence GameManager::Starting() {
    UIManager* ui = UIManager::Instance.get();
    if (ui) show(ui->StartPanel, true);
    co_await seconds(1.5f);
    // Fetched again because the interface may have gone during the wait; the pointer taken before
    // it could dangle.
    ui = UIManager::Instance.get();
    if (!ui) co_return;
    show(ui->StartPanel, false);
    show(ui->ControlsPanel, true);
}

void GameManager::DeclareVictory() {
    // LvlComplete sets this flag before gameEnd is raised, so a listener that calls back in here
    // returns at once and the prize is not paid a second time.
    if (_isGamecEnded) return;
    LvlComplete();
    gameEnd.raise();
}

MatchMode GameManager::Mode() const {
    const LvlManager* level = LvlManager::Instance.get();
    return level ? level->Mode : MatchMode::_1v1;
}

bool GameManager::Paused() const {
    const UIManager* ui = UIManager::Instance.get();
    return ui && ui->_gamePaused;
}

// Flag, progress and prize are settled before this returns; only the presentation is spread over
// later frames. TotalCoins is therefore final long before the end panel prints it.
void GameManager::LvlComplete() {
    _isGamecEnded = true;
    match_log("victory");
    // The progress and the prize go into the save together, in this frame's
    // one commit: a game killed before the end panel keeps both or neither.
    _checkLevelCompletePref();
    PayPrize();
    show(Joystick, false);
    show(hitBtn, false);
    start_sequence(_levelCompleteCo());
}

void GameManager::_checkLevelCompletePref() {
    saved::IntKey key = saved::uLevels(AppController::SelectedEnvironment);
    // Progress moves only when the level just won equals the number saved for this map: with 4
    // saved, winning level 4 stores 5, while replaying level 2 changes nothing.
    if (key.get() == AppController::SelectedLevelId) key.set(AppController::SelectedLevelId + 1);
}

void GameManager::PayPrize() {
    // 50..99 on top of the level's prize, summed wide: the content check holds
    // a prize to 0..1,000,000, and a sum past 32 bits must not wrap regardless.
    const std::int64_t prize = LvlManager::Instance ? LvlManager::Instance->LevelPrize : 0;
    // The upper bound is exclusive, hence 100 for a top draw of 99. A draw of 73 with a level
    // prize of 500 pays 573. The sum is kept even without a wallet, since the end panel shows it.
    TotalCoins = static_cast<std::int64_t>(eng::random().range(50, 100)) + prize;
    if (CurrencyManager::instance) {
        CurrencyManager::instance->AddCoins(TotalCoins);
        MatchStats::coins_paid += TotalCoins;
    } else {
        log_error("no wallet (CurrencyManager) in this run: the prize of " + std::to_string(TotalCoins) +
                  " coins is shown but not paid; start the game from the launch scene");
    }
}

Sequence GameManager::_levelCompleteCo() {
    stop_sound("Game");
    if (AudioManager::instance) AudioManager::instance->PlayRandomWinSound();
    // The body's pose is copied once, a second before the win shot is shown; later movement of the
    // body is not followed.
    if (Wincam && ActivePlayerBody) {
        const Transform& body = ActivePlayerBody->transform();
        Wincam->transform().set_position_and_rotation(body.position(), body.rotation());
    }
    if (MainCam) {
        // The orbit goes off before the brain comes on, so the two do not both steer the main
        // camera. The virtual camera takes the main camera's present pose before it is activated,
        // so the handover starts where the fight view stopped.
        if (auto* orbit = MainCam->object().get_component<CameraOrbit>()) orbit->set_enabled(false);
        const Transform& cam = MainCam->transform();
        if (vcamera1) {
            vcamera1->transform().set_position_and_rotation(cam.position(), cam.rotation());
            vcamera1->object().set_active(true);
        }
        if (auto* brain = MainCam->object().get_component<CameraBrain>()) brain->set_enabled(true);
    }
    co_await seconds(1);

    show(Wincam, true);
    // Every link is tested after the wait, so a fighter that has gone or lacks a part loses only
    // its win animation.
    if (ActivePlayer)
        if (auto* redirector = ActivePlayer->get_component<Redirector>())
            if (redirector->fighterController) redirector->fighterController->WinAnimation();
    show(GrafttiParticle, true);
    co_await seconds(2);

    if (UIManager* ui = UIManager::Instance.get()) show(ui->UI, false);
    co_await seconds(3);

    show_interstitial();
    UIManager* ui = UIManager::Instance.get();
    if (ui) show(ui->LevelCompletePanel, true);
    // Paid at the victory (PayPrize); the panel shows what was paid.
    if (ui && ui->TotalPrizeText) ui->TotalPrizeText->text = std::to_string(TotalCoins);
    co_await seconds(2);

    play_sound("StarVoice");
    co_await seconds(1);
}

// Saves no progress and pays nothing. Unlike DeclareVictory it does not raise gameEnd either; that
// stays with whoever reports the defeat.
void GameManager::LvlFailed() {
    _isGamecEnded = true;
    match_log("defeat");
    start_sequence(_levelFailed());
    play_sound("YouLose");
    stop_sound("YouWin");
}

Sequence GameManager::_levelFailed() {
    stop_sound("Game");
    co_await seconds(1);
    if (UIManager* ui = UIManager::Instance.get()) {
        show(ui->LevelFailedPanel, true);
        // Hidden as well, so a completion panel that is already open does not stay up beside the
        // failure panel.
        show(ui->LevelCompletePanel, false);
    }
    show_interstitial();
}

void register_game_manager(Registry& registry) {
    // The static would otherwise outlive the scene object it refers to.
    on_reset_statics("rumble::GameManager", [] { GameManager::Instance = {}; });
    // The strings are the names content binds to: a member can be renamed in C++ as long as its
    // string stays the same.
    reflect<GameManager>(registry, "GameManager")
        .field("MainCam", &GameManager::MainCam)
        .field("My_PlayerCardList", &GameManager::My_PlayerCardList)
        .field("My_EnemyCollectiveController", &GameManager::My_EnemyCollectiveController)
        .field("ActivePlayer", &GameManager::ActivePlayer)
        .field("ActivePlayerBody", &GameManager::ActivePlayerBody)
        .field("_gameModes", &GameManager::_gameModes)
        .field("TotalCoins", &GameManager::TotalCoins)
        .field("vcamera1", &GameManager::vcamera1)
        .field("Wincam", &GameManager::Wincam)
        .field("GrafttiParticle", &GameManager::GrafttiParticle)
        .field("Joystick", &GameManager::Joystick)
        .field("hitBtn", &GameManager::hitBtn)
        .field("_isGamecEnded", &GameManager::_isGamecEnded)
        .method("LvlComplete", &GameManager::LvlComplete)
        .method("LvlFailed", &GameManager::LvlFailed)
        .method("Starting", &GameManager::Starting);
}

}  // namespace rumble
