// The SDL output path, on SDL's "dummy" driver (no sound card needed): the
// device opens, sources play through it as on the silent device, and it closes.
// Without a driver SDL can open, the game falls back to the silent device.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform/audio/fixture.h"

TEST(AudioOutput, SdlDeviceOpensPlaysAndFallsBackToSilence) {
    struct Case {
        const char* driver;
        bool opens;
    } cases[] = {{"dummy", true}, {"no-such-driver", false}};
    for (const Case& c : cases) {
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        {
            eng::Engine engine;
            auto& audio = engine.add_system<eng::AudioSystem>(eng::AudioConfig{eng::AudioOutput::Auto, false});
            EXPECT_EQ(audio.silent(), !c.opens) << c.driver << ": " << audio.device_name();
            if (c.opens) {
                EXPECT_NE(audio.device_name().find("dummy"), std::string::npos) << audio.device_name();
            }
            auto* s = engine.create_object("Speaker")->add_component<eng::AudioSource>();
            s->clip = audiotest::tone(0.5f);
            s->play();
            engine.run_frames(6, 0.05f);  // mixed and queued each frame
            EXPECT_TRUE(s->is_playing()) << c.driver;
            engine.run_frames(6, 0.05f);
            EXPECT_FALSE(s->is_playing()) << c.driver << ": the clip ends on real time either way";
        }
        ::unsetenv("SDL_AUDIODRIVER");
    }
}
