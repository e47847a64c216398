#pragma once
// BallPool: a stack of inactive balls. GetBall hands out the last ball put
// back, or a new copy of `ballTemplate` when none is waiting; ReturnBall puts
// one away. A ball destroyed while it waited is passed over, and a ball
// returned twice waits once, so no ball is ever handed out to two users.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Object;
class Registry;
class Template;
}  // namespace eng

namespace rumble {

class BallPool : public eng::Component {
public:
    std::shared_ptr<const eng::Template> ballTemplate;
    std::vector<eng::Ref<eng::Object>> inactiveBalls;  // last in, first out

    // An active ball; null only when none waits and there is no template.
    eng::Object* GetBall();
    void ReturnBall(eng::Object* ball);

protected:
    void start() override;
};

void register_ball_pool(eng::Registry& registry);

}  // namespace rumble
