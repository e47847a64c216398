/*
 * Decides whether the free or the paid button is offered, from a saved grant and a saved time.
 * start repairs those two values and sets the buttons; after that fixed_update runs the countdown
 * until the free button appears, and UseFreeSpin hands the wheel a callback that spends the free
 * spin at payout. freeUnderWay_ covers the gap between the two, when the save still says that a
 * free spin is waiting.
 */
#include "economy/spin_manager.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

#include "economy/reward_widgets.h"
#include "economy/spin_wheel.h"
#include "platform/clock/clock.h"
#include "platform/content/reflect.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "platform/ui/text.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble {

using rewards::show;

namespace {

// The whole text must be one unsigned number: empty text, "12x", "-5" and a value too large for 64
// bits all give nothing.
std::optional<std::uint64_t> parse_ticks(const std::string& text) {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    auto [at, err] = std::from_chars(text.data(), end, v);
    if (err != std::errc{} || at != end || text.empty()) return std::nullopt;
    return v;
}

// Held at 0 from below, since a negative count cast to unsigned would become a huge time.
std::uint64_t now_ticks() { return static_cast<std::uint64_t>(std::max<std::int64_t>(0, eng::clock().now_ticks())); }

}  // namespace

void SpinManager::start() {
    const bool damaged = saved::lastFreeSpinUsed().exists() && !parse_ticks(saved::lastFreeSpinUsed().get());
    // A missing or damaged time restarts the wait from now. On a first run the next line also
    // grants a spin, so the player does not have to wait for it.
    if (!saved::lastFreeSpinUsed().exists() || damaged) saved::lastFreeSpinUsed().set(std::to_string(now_ticks()));
    if (!saved::hasFreeSpin().exists()) saved::hasFreeSpin().set(1);
    lastFreeSpinUsed = parse_ticks(saved::lastFreeSpinUsed().get()).value_or(now_ticks());
    const bool free = HasFreeSpin();
    show(FreeSpinBtn, free);
    show(SpinBtn, !free);
    if (!free) UpdateText();
}

// The subtraction is unsigned, so the clock test must come first or an earlier time would wrap to
// an enormous wait. With TimeToOpen at 60000 and 15000 ms gone, the result is 45.
double SpinManager::RemainingSeconds() const {
    const std::uint64_t now = now_ticks();
    if (now < lastFreeSpinUsed) return 0;  // the clock went back: the wait is over
    const double elapsed_ms = static_cast<double>((now - lastFreeSpinUsed) / static_cast<std::uint64_t>(ticks_per_millisecond));
    return std::max(0.0, (static_cast<double>(TimeToOpen) - elapsed_ms) / 1000.0);
}

bool SpinManager::HasFreeSpin() {
    // Tested first because the saved grant is not cleared until the prize is paid; without it
    // fixed_update would bring the free button back while the wheel turns.
    if (freeUnderWay_) return false;
    if (saved::hasFreeSpin().get() > 0) return true;
    if (RemainingSeconds() > 0) return false;
    rewards::set_text(timeText, "00:00:00");
    return true;
}

// Fractions of a second are dropped. 3725 seconds print as "1h 02m 05s".
void SpinManager::UpdateText() {
    // Held within a century: a wait set absurdly long still prints a number.
    const long long s = static_cast<long long>(std::min(RemainingSeconds(), 100.0 * 365 * 86400));
    char text[64];
    std::snprintf(text, sizeof text, "%lldh %02lldm %02llds", s / 3600, s % 3600 / 60, s % 60);
    rewards::set_text(timeText, text);
}

void SpinManager::fixed_update() {
    if (rewards::shown(FreeSpinBtn)) return;
    // Written before the test below, because HasFreeSpin puts its own "00:00:00" in the same text
    // when the wait has ended.
    UpdateText();
    if (HasFreeSpin()) {
        show(FreeSpinBtn, true);
        show(SpinBtn, false);
    }
}

void SpinManager::update() {
    InputSystem* in = find_input_system();
    if (!in || !in->input().key_down(Key::Space)) return;
    // A scene with no panel assigned counts as having it open. The visible free button stands for
    // a waiting spin, and UseFreeSpin checks again.
    if ((!_spinPanel || rewards::shown(_spinPanel)) && rewards::shown(FreeSpinBtn)) UseFreeSpin();
}

void SpinManager::UseFreeSpin() {
    SpinWheel* wheel = _spinWheel.get();
    if (!wheel || wheel->spinning || !HasFreeSpin()) return;
    // Taken when the spin starts and carried into the callback, so the time the wheel spends
    // turning counts towards the next wait.
    const std::uint64_t now = now_ticks();
    freeUnderWay_ = true;
    show(FreeSpinBtn, false);
    show(SpinBtn, true);
    // The callback holds a handle because this manager may be gone by the payout. The saved values
    // are written either way; the fields are updated only if it still exists.
    const bool spins = wheel->TrySpin(0, [self = Ref<SpinManager>(this), now] {
        saved::lastFreeSpinUsed().set(std::to_string(now));
        saved::hasFreeSpin().set(0);
        if (SpinManager* m = self.get()) {
            m->lastFreeSpinUsed = now;
            m->freeUnderWay_ = false;
        }
    });
    // A refused spin never runs the callback, so the flag and both buttons have to be put back
    // here.
    if (!spins) {
        freeUnderWay_ = false;
        show(FreeSpinBtn, true);
        show(SpinBtn, false);
    }
}

void SpinManager::UsePaidSpin() {
    if (SpinWheel* wheel = _spinWheel.get()) wheel->Spin(1);
}

void SpinManager::OpenSpinPanel() {
    isSpinPanelOpened = true;
    show(_spinPanel, true);
}

void SpinManager::CloseSpinPanel() {
    isSpinPanelOpened = false;
    show(_spinPanel, false);
}

void register_spin_manager(Registry& registry) {
    reflect<SpinManager>(registry, "SpinManager")
        .field("FreeSpinBtn", &SpinManager::FreeSpinBtn)
        .field("SpinBtn", &SpinManager::SpinBtn)
        .field("timeText", &SpinManager::timeText)
        .field("TimeToOpen", &SpinManager::TimeToOpen)
        .field("_spinPanel", &SpinManager::_spinPanel)
        .field("_spinWheel", &SpinManager::_spinWheel)
        .field("isSpinPanelOpened", &SpinManager::isSpinPanelOpened)
        .method("UseFreeSpin", &SpinManager::UseFreeSpin)
        .method("UsePaidSpin", &SpinManager::UsePaidSpin)
        .method("OpenSpinPanel", &SpinManager::OpenSpinPanel)
        .method("CloseSpinPanel", &SpinManager::CloseSpinPanel);
}

}  // namespace rumble
