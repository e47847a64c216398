// Natively the frames are driven by a plain loop: every frame until one says
// stop, then the end, once, before the call returns.
#include <gtest/gtest.h>

#include <string>

#include "platform/web/frame_driver.h"

TEST(FrameDriver, NativeLoopRunsFramesUntilStopThenEndsOnce) {
    std::string seen;
    int frames = 0;
    eng::drive_frames(
        [&] {
            seen += 'f';
            return ++frames < 3;
        },
        [&] { seen += 'd'; });
    EXPECT_EQ(seen, "fffd");
    EXPECT_FALSE(eng::frames_driven_by_browser());
}
