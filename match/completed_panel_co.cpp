/*
 * Drives the level-complete panel. start marks the tutorial done, launches the star sequence and
 * decides whether the next-level button goes away. The star sequence is a chain of four links,
 * each starting the next as its last step. The other sequences stand alone and are reached through
 * the names registered at the end; all but one are built on ShowAfter. An object that is not set
 * is skipped, while the waits and sounds go on.
 */
#include "match/completed_panel_co.h"

#include <string>

#include "match/game_manager.h"
#include "match/lvl_manager.h"
#include "match/singletons.h"
#include "platform/animation/animator.h"
#include "platform/content/reflect.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "progression/app_controller.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble {

namespace {
// The tenth level of a map never offers a next level, whatever the map holds.
constexpr int kLastLevelWithoutNext = 9;
}  // namespace

void CompletedPanelCo::start() {
    saved::TutorialDone().set(1);
    start_sequence(_startwinco());
    int level = AppController::SelectedLevelId;
    // A map shorter than ten levels ends earlier: past its last level object
    // there is nothing for the next-level button to load.
    Modes* map = GameManager::Instance ? GameManager::Instance->SelectedMap() : nullptr;
    // Level numbers count from 0: on a map of six levels the last is 5, and 5 + 1 >= 6 hides the
    // button. Without a map only the fixed level number above counts.
    bool last_on_map = map && level + 1 >= static_cast<int>(map->Levels.size());
    if ((level == kLastLevelWithoutNext || last_on_map) && NextBtn) NextBtn->set_active(false);
}

void CompletedPanelCo::Show(const Ref<Object>& o) {
    if (o) o->set_active(true);
}

void CompletedPanelCo::ShowStar(std::size_t n) { Show(Star(n)); }

void CompletedPanelCo::Punch() {
    if (_innerAnim) _innerAnim->set_trigger("Punch");
}

// Star 0 shows at 0.5 s and the next link begins at 0.6 s, so star 1 follows at 1.1 s. A link
// started by name also runs the links after it: _startwinco2 brings stars 2 and 3.
Sequence CompletedPanelCo::_startwinco() {
    co_await seconds(0.5f);
    ShowStar(0);
    co_await seconds(0.1f);
    Punch();
    play_sound("StarVoice");
    start_sequence(_startwinco1());
}

Sequence CompletedPanelCo::_startwinco1() {
    co_await seconds(0.5f);
    ShowStar(1);
    co_await seconds(0.1f);
    Punch();
    play_sound("StarVoice");
    start_sequence(_startwinco2());
}

Sequence CompletedPanelCo::_startwinco2() {
    co_await seconds(0.5f);
    ShowStar(2);
    Punch();  // the third punch comes with its star, before the voice
    co_await seconds(0.1f);
    play_sound("StarVoice");
    start_sequence(_startwinco3());
}

// The chain ends here: no punch, a different voice, and no further link.
Sequence CompletedPanelCo::_startwinco3() {
    co_await seconds(0.5f);
    ShowStar(3);
    play_sound("StarVoice2");
}

// The panel's animation may start these by name; nothing here does.

Sequence CompletedPanelCo::ShowAfter(float wait, Ref<Object> shown, std::string sound) {
    // The parameters are taken by value because the sequence outlives the call that made it; a
    // reference to the caller's temporary would dangle after this wait.
    co_await seconds(wait);
    Show(shown);
    play_sound(sound);
}

Ref<Object> CompletedPanelCo::Star(std::size_t n) const { return n < _stars.size() ? _stars[n] : Ref<Object>{}; }

// Star(4) is looked up when the sequence is made, not after the wait. With only four stars listed
// it is empty, and just the sound comes.
Sequence CompletedPanelCo::_startwinco4() { return ShowAfter(0.5f, Star(4), "StarVoice2"); }
Sequence CompletedPanelCo::_startwinco5() { return ShowAfter(0.8f, _totalReward, "StarVoice"); }

Sequence CompletedPanelCo::_starwinco7() {
    co_await seconds(1.0f);
    // Shows one reward button at random; with none listed, nothing is drawn but the sound still
    // plays.
    if (!_rewardsBtn.empty()) Show(_rewardsBtn[eng::random().range(0, static_cast<int>(_rewardsBtn.size()))]);
    play_sound("NextBtn");
}

// The number in the name is not the star's index: these two show stars 5 and 6.
Sequence CompletedPanelCo::_starwinco8() { return ShowAfter(0.5f, Star(5), "StarVoice"); }
Sequence CompletedPanelCo::_starwinco9() { return ShowAfter(0.5f, Star(6), "StarVoice"); }
Sequence CompletedPanelCo::_starwinco10() { return ShowAfter(0.5f, _continue, "NextBtn"); }

// Content starts sequences by these strings, so they must stay the same even if a method is
// renamed. The function is a friend because all the fields here but NextBtn are private.
void register_completed_panel_co(Registry& registry) {
    reflect<CompletedPanelCo>(registry, "CompletedPanelCo")
        .field("_stars", &CompletedPanelCo::_stars)
        .field("_continue", &CompletedPanelCo::_continue)
        .field("_totalReward", &CompletedPanelCo::_totalReward)
        .field("_innerAnim", &CompletedPanelCo::_innerAnim)
        .field("_rewardsBtn", &CompletedPanelCo::_rewardsBtn)
        .field("NextBtn", &CompletedPanelCo::NextBtn)
        .method("_startwinco", &CompletedPanelCo::_startwinco)
        .method("_startwinco1", &CompletedPanelCo::_startwinco1)
        .method("_startwinco2", &CompletedPanelCo::_startwinco2)
        .method("_startwinco3", &CompletedPanelCo::_startwinco3)
        .method("_startwinco4", &CompletedPanelCo::_startwinco4)
        .method("_startwinco5", &CompletedPanelCo::_startwinco5)
        .method("_starwinco7", &CompletedPanelCo::_starwinco7)
        .method("_starwinco8", &CompletedPanelCo::_starwinco8)
        .method("_starwinco9", &CompletedPanelCo::_starwinco9)
        .method("_starwinco10", &CompletedPanelCo::_starwinco10);
}

}  // namespace rumble
