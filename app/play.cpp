#include "app/play.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "platform/render/ui_pointer.h"
#include "platform/render/window.h"
#include "platform/render/window_system.h"
#include "platform/scene/scene_manager.h"
#include "combat/paint.h"
#include "progression/app_controller.h"

namespace rumble {

namespace {
constexpr int kMatchScene = 3;  // the build list's game scene

struct PrintedLog {
    int sink;
    PrintedLog() {
        eng::log().set_capacity(10000);
        sink = eng::log().add_sink([](const eng::LogLine& l) { std::puts(format_log_line(l).c_str()); });
    }
    ~PrintedLog() {
        std::fflush(stdout);
        eng::log().remove_sink(sink);
    }
};
}  // namespace

int play(const PlayOptions& options) {
    std::unique_ptr<eng::Window> window;
    try {
        window = std::make_unique<eng::Window>(eng::WindowOptions{"Ragdoll Rumble", options.width, options.height});
    } catch (const std::exception& e) {
        std::cerr << "rumble: " << e.what() << "\n";
        return 3;
    }
    PrintedLog printed;
    GameOptions game_options = options.game;
    game_options.silent_audio = false;  // the window plays sound where there is a sound card
    Game game(game_options);
    eng::Engine& engine = game.engine();
    // Touches on the interface after the input room has read them; the window
    // draws last, after everything else in the frame.
    auto& pointer = engine.add_system<eng::UiPointer>();
    auto& drawing = engine.add_system<eng::WindowSystem>(*window);
    drawing.set_paint([](const eng::Object& o) -> std::optional<eng::Color> {
        for (auto* p : o.get_components<Paint>())
            if (p->enabled()) return p->colour;
        return std::nullopt;
    });
    eng::Input& input = engine.system<eng::InputSystem>()->input();
    input.set_screen_size(window->drawable_size());
    engine.scene_activated.add([&engine](eng::Scene& s) {
        std::puts(format_scene_line(engine.time().time, s.build_index(), s.name()).c_str());
    });

    if (!game.boot()) {
        std::fflush(stdout);
        std::cerr << "rumble: the launch scene did not load: " << game.failure() << "\n";
        return 1;
    }
    if (options.map) {
        AppController::SelectedEnvironment = *options.map;
        AppController::SelectedLevelId = options.level.value_or(0);
        engine.system<eng::SceneManager>()->load_scene(kMatchScene);
    }

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    bool shot_asked = false;
    while (!engine.quit_requested()) {
        auto now = clock::now();
        double real = std::chrono::duration<double>(now - last).count();
        last = now;
        // A long stall (a window drag, a breakpoint) is not played back in full.
        float dt = static_cast<float>(std::min(real, static_cast<double>(eng::Time::kMaxOwedPhysics)));
        window->pump(engine, input, &pointer);
        if (window->minimised()) {
            // In the background: the app notices went out; the game waits.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = clock::now();
            continue;
        }
        if (options.screenshot_at && !shot_asked && engine.time().time + dt >= *options.screenshot_at) {
            drawing.request_screenshot(options.screenshot);
            shot_asked = true;
        }
        game.step(dt);
        drawing.report_frame(std::chrono::duration<double, std::milli>(clock::now() - now).count());
        if (!game.failure().empty()) {
            std::fflush(stdout);
            std::cerr << "rumble: the game stopped at " << engine.time().time << " s: " << game.failure() << "\n";
            return 1;
        }
        if (shot_asked && !drawing.screenshot_pending()) {
            if (!drawing.last_screenshot_ok()) {
                std::cerr << "rumble: the screenshot could not be written to " << options.screenshot << "\n";
                return 1;
            }
            break;
        }
    }
    game.shutdown();
    return 0;
}

}  // namespace rumble
