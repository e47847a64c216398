#pragma once
// SpinManager: the spin screen's free-spin timer, its countdown and its two
// buttons. A free spin waits when one was granted ("hasFreeSpin" above 0) or
// when TimeToOpen milliseconds have passed since the last one
// ("lastFreeSpinUsed", the clock's tick count as decimal text); otherwise the
// paid spin (100 coins) is offered and the countdown runs.
//
// Using the free spin while the wheel turns does nothing. The free spin is
// spent (timer restarted, grant cleared, saved) in the frame its prize is
// credited, so a spin cut short by a kill leaves the free spin waiting. A
// stored time that is not a number counts as missing; a clock set back before
// the last free spin makes the free spin available at once; no wait, however
// long, overflows the countdown.
//
// Space takes the free spin while the spin screen is open and one waits.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Object;
class Registry;
class Text;
}  // namespace eng

namespace rumble {

class SpinWheel;

class SpinManager : public eng::Component {
public:
    eng::Ref<eng::Object> FreeSpinBtn;
    eng::Ref<eng::Object> SpinBtn;
    eng::Ref<eng::Text> timeText;
    std::uint64_t lastFreeSpinUsed = 0;
    float TimeToOpen = 3;  // milliseconds between free spins
    eng::Ref<eng::Object> _spinPanel;
    eng::Ref<SpinWheel> _spinWheel;
    bool isSpinPanelOpened = false;

    void UseFreeSpin();
    void UsePaidSpin();
    void OpenSpinPanel();
    void CloseSpinPanel();
    bool HasFreeSpin();
    void UpdateText();

    // Seconds until the timer gives a free spin; 0 once it has (or the clock went back).
    double RemainingSeconds() const;

protected:
    void start() override;
    void fixed_update() override;
    void update() override;

private:
    bool freeUnderWay_ = false;  // a free spin turning, not yet paid out
};

void register_spin_manager(eng::Registry& registry);

}  // namespace rumble
