#include "platform/web/frame_driver.h"

#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

#ifdef __EMSCRIPTEN__
namespace {
struct Driven {
    std::function<bool()> frame;
    std::function<void()> done;
};
// The one loop the page runs; kept here until it ends.
std::unique_ptr<Driven> driven;

void browser_frame() {
    if (!driven || driven->frame()) return;
    emscripten_cancel_main_loop();
    auto ending = std::move(driven);
    if (ending->done) ending->done();
}
}  // namespace

void drive_frames(std::function<bool()> frame, std::function<void()> done) {
    driven = std::make_unique<Driven>(Driven{std::move(frame), std::move(done)});
    // 0 frames a second: the browser's own display rate. No simulated
    // infinite loop: the call returns and the caller's stack unwinds normally.
    emscripten_set_main_loop(browser_frame, 0, 0);
}

void report_exit(int code) {
    EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, code);
}
#else
void drive_frames(std::function<bool()> frame, std::function<void()> done) {
    while (frame()) {
    }
    if (done) done();
}

void report_exit(int) {}
#endif

}  // namespace eng
