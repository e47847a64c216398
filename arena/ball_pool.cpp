/*
 * Recycles balls by switching them off and on: handing out pops the stack until a live ball turns
 * up, else instantiates the template, and putting away pushes onto the same stack.
 */
#include "arena/ball_pool.h"

#include <algorithm>

#include "platform/content/reflect.h"
#include "platform/content/template.h"
#include "platform/core/object.h"

using namespace eng;

namespace rumble {

void BallPool::start() { inactiveBalls.clear(); }

Object* BallPool::GetBall() {
    Object* ball = nullptr;
    // Every pass pops its entry, dead or live, so the loop ends and a ball in use is no longer
    // listed.
    while (!ball && !inactiveBalls.empty()) {
        ball = inactiveBalls.back().get();
        inactiveBalls.pop_back();
    }
    if (!ball) {
        if (!ballTemplate) return nullptr;
        ball = instantiate(*ballTemplate);
    }
    ball->set_active(true);
    return ball;
}

void BallPool::ReturnBall(Object* ball) {
    if (!ball) return;
    ball->set_active(false);
    if (std::find(inactiveBalls.begin(), inactiveBalls.end(), Ref<Object>(ball)) == inactiveBalls.end())
        inactiveBalls.emplace_back(ball);
}

void register_ball_pool(Registry& registry) {
    reflect<BallPool>(registry, "BallPool").field("ballTemplate", &BallPool::ballTemplate);
}

}  // namespace rumble
