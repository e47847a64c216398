#include "app/game.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/content_rules.h"
#include "app/registration.h"
#include "frontend/settings_manager.h"
#include "match/game_manager.h"
#include "match/ui_manager.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/ads_system.h"
#include "platform/animation/animation_system.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/audio/audio_system.h"
#include "platform/clock/clock.h"
#include "platform/content/content.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_system.h"
#include "platform/web/save_sync.h"
#include "platform/scene/scene_manager.h"

namespace rumble {

std::filesystem::path content_folder(const GameOptions& options) {
    if (options.content_dir) return *options.content_dir;
    if (const char* env = std::getenv("RUMBLE_CONTENT_DIR"); env && *env) return env;
    return RUMBLE_DEFAULT_CONTENT;
}

// The engine's services the game owns, each installed while the game lives;
// the identity gives them the game's own names.
struct Game::Services {
    Services(const GameOptions& options, const GameIdentity& identity)
        : content(options.content ? options.content : std::make_shared<eng::Content>(content_folder(options))),
          device(identity.application_identifier) {}

    std::shared_ptr<eng::Content> content;
    eng::PrefsStore prefs;
    eng::SettableClock clock;
    eng::Device device;
    eng::Installed<eng::Content> content_in_use{*content};
    eng::Installed<eng::PrefsStore> prefs_in_use{prefs};
    eng::Installed<eng::Clock> clock_in_use{clock};
    eng::Installed<eng::Device> device_in_use{device};
};

Game::Game(const GameOptions& options, const GameIdentity& identity) : options_(options) {
    // The engine first: it starts from fresh process state and a clear log, so
    // a save file that cannot be opened is still reported.
    engine_ = std::make_unique<eng::Engine>(eng::EngineConfig{options.seed});
    register_all_types(eng::Registry::global());

    services_ = std::make_unique<Services>(options, identity);
    if (!options.prefs_in_memory) {
        // In the browser the default save sits in the folder the page keeps
        // (IndexedDB), and every commit is written through to it.
        const std::filesystem::path kept = eng::persistent_save_folder();
        services_->prefs.on_written(eng::flush_saves);
        services_->prefs.open(options.prefs_path ? *options.prefs_path
                              : kept.empty()     ? eng::default_prefs_path(identity.data_folder)
                                                 : kept / "prefs.db");
        eng::flush_saves();  // a new file, or one set aside, reaches the page's storage too
    }
    if (options.clock) services_->clock.set(*options.clock);
    services_->device.set_internet_reachability(options.offline ? eng::Reachability::NotReachable
                                                               : eng::Reachability::ReachableViaLocalAreaNetwork);
    apply_saved_quality();  // the save's drawing level from the first frame (frontend/settings_manager.h)

    // The simulated ad network answers as the command line says, with the
    // run's seed, so a headless run shows the same ads every time.
    eng::AdNetworkSettings ads;
    ads.fill = eng::parse_ad_fill(options.ads).value_or(eng::AdFill::Fill);
    ads.seed = options.seed;
    eng::AdNetwork::current().configure(ads);
    eng::AdNetwork::current().set_test_ad_units(identity.test_ad_units);
    eng::AdNetwork::current().set_names(identity.ad_names);

    // Systems run in the order added; the ad network is pumped at the start of
    // the frame, sound advances at its end, and the preference store goes last
    // so it commits after everything else in the frame wrote.
    engine_->add_system<eng::InputSystem>();
    engine_->add_system<eng::AdsSystem>();
    engine_->add_system<eng::PhysicsWorld>();
    engine_->add_system<eng::AnimationSystem>();
    eng::Content& content = *services_->content;
    auto& scenes =
        engine_->add_system<eng::SceneManager>(*engine_, content, eng::SceneManager::read_build_list(content));
    // The game's rules over a whole scene, so content that would crash or play
    // nonsense fails its load with a content error instead: the match's, and
    // the selection buttons' against the game scene's maps and levels.
    scenes.set_scene_check(check_game_rules);
    engine_->add_system<eng::AudioSystem>(
        eng::AudioConfig{options.silent_audio ? eng::AudioOutput::Silent : eng::AudioOutput::Auto});
    engine_->add_system<eng::PrefsSystem>();
}

Game::~Game() {
    shutdown();
    engine_.reset();
    services_.reset();
}

bool Game::boot() { return engine_->system<eng::SceneManager>()->boot(0); }

void Game::step(float real_dt) {
    services_->clock.run(real_dt);
    engine_->step(real_dt);
}

bool Game::run_headless(double seconds) {
    auto frames = static_cast<long long>(std::llround(seconds / options_.frame_time));
    for (long long i = 0; i < frames && !engine_->quit_requested(); ++i) {
        step(options_.frame_time);
        if (!failure().empty()) return false;
    }
    return true;
}

const std::string& Game::failure() const { return engine_->system<eng::SceneManager>()->last_failure(); }

bool Game::unsaved() const { return services_->prefs.has_pending(); }
const std::filesystem::path& Game::save_file() const { return services_->prefs.path(); }

void Game::shutdown() {
    if (engine_) engine_->shutdown();
}

const char* shown_match_end() {
    GameManager* gm = GameManager::Instance.get();
    UIManager* ui = UIManager::Instance.get();
    if (!gm || !ui || !gm->_isGamecEnded) return nullptr;
    if (ui->LevelCompletePanel && ui->LevelCompletePanel->active_self()) return "victory";
    if (ui->LevelFailedPanel && ui->LevelFailedPanel->active_self()) return "defeat";
    return nullptr;
}

std::string format_log_line(const eng::LogLine& line) {
    char time[32];
    std::snprintf(time, sizeof time, "%9.3f", line.game_time);
    return std::string(time) + " [" + eng::channel_name(line.channel) + "] " + line.text;
}

std::string format_scene_line(double game_time, int index, const std::string& name) {
    char time[32];
    std::snprintf(time, sizeof time, "%9.3f", game_time);
    return std::string(time) + " [scene] " + std::to_string(index) + " " + name + " active";
}

}  // namespace rumble
