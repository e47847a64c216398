#pragma once
// An engine system: a room of the engine (physics, animation, scenes, the
// preference store, input) that the frame loop calls at fixed points of a frame.
// The engine owns its systems and calls them in the order they were added.
namespace eng {

class System {
public:
    virtual ~System() = default;

    virtual void read_input() {}            // 1: start of the frame
    virtual void physics_step(float) {}     // 2: one step, after every physics-step hook
    virtual void deliver_notices() {}       // 2: after the step, notices gathered during it
    virtual void animate(float) {}          // 5: animators, root motion, look-at pass
    virtual void draw() {}                  // 7: game face only
    virtual void frame_end() {}             // 8: after the destroyed objects went
    virtual void scene_switching() {}       // just before the active scene is replaced
    virtual void pause(bool) {}             // the app went to background (true) or came back
    virtual void quit() {}                  // the engine is shutting down
};

}  // namespace eng
