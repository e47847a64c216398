#pragma once
// CompletedPanelCo: on the level-complete panel. The first time the panel
// shows it records "TutorialDone", plays the star sequence (stars at 0.5, 1.1,
// 1.7 and 2.3 s, each with its "Punch" and "StarVoice") and hides the
// next-level button where there is no next level: on level number 9, and on
// the last level of the map being played.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace eng {
class Animator;
class Object;
class Registry;
}  // namespace eng

namespace rumble {

class CompletedPanelCo : public eng::Component {
public:
    eng::Ref<eng::Object> NextBtn;

    // Sequences content may start by name.
    eng::Sequence _startwinco();
    eng::Sequence _startwinco1();
    eng::Sequence _startwinco2();
    eng::Sequence _startwinco3();
    eng::Sequence _startwinco4();
    eng::Sequence _startwinco5();
    eng::Sequence _starwinco7();
    eng::Sequence _starwinco8();
    eng::Sequence _starwinco9();
    eng::Sequence _starwinco10();

protected:
    void start() override;

private:
    friend void register_completed_panel_co(eng::Registry& registry);
    static void Show(const eng::Ref<eng::Object>& o);
    eng::Ref<eng::Object> Star(std::size_t n) const;  // empty past the list
    void ShowStar(std::size_t n);
    // Waits, shows one object, plays one sound: the shape of the extra sequences.
    eng::Sequence ShowAfter(float wait, eng::Ref<eng::Object> shown, std::string sound);
    void Punch();  // "Punch" on the inner animation
    std::vector<eng::Ref<eng::Object>> _stars;
    eng::Ref<eng::Object> _continue;
    eng::Ref<eng::Object> _totalReward;
    eng::Ref<eng::Animator> _innerAnim;
    std::vector<eng::Ref<eng::Object>> _rewardsBtn;
};

void register_completed_panel_co(eng::Registry& registry);

}  // namespace rumble
