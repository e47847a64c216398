#include "platform/render/window_system.h"

#include <chrono>
#include <cstdio>

#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input_system.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/gl.h"
#include "platform/render/scene_pass.h"
#include "platform/render/screenshot.h"
#include "platform/render/touch_overlay.h"
#include "platform/render/ui_pointer.h"
#include "platform/ui/button.h"
#include "platform/render/ui_pass.h"
#include "platform/render/view.h"
#include "platform/render/window.h"

namespace eng {

namespace {
double ms_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void overlay_text(UiLayout& out, Vec2 window, const std::string& text, int line) {
    UiDraw d;
    d.kind = UiDrawKind::Text;
    d.text = text;
    d.font_size = 18;
    d.alignment = TextAlignment::UpperLeft;
    d.to_screen = glm::mat3(1);
    d.to_screen[1] = {0, -1, 0};
    d.to_screen[2] = {0, window.y, 1};
    d.rect = {{8, window.y - 8 - 22.0f * static_cast<float>(line + 1)}, {window.x, 22}};
    d.color = {1, 1, 0.6f, 1};
    d.blocks_pointer = false;
    UiDraw back = d;
    back.kind = UiDrawKind::Shape;
    back.rect = {{4, d.rect.min.y - 2}, {300, 24}};
    back.color = {0, 0, 0, 0.75f};
    out.draws.push_back(back);
    out.draws.push_back(d);
}
}  // namespace

WindowSystem::WindowSystem(Window& window)
    : window_(window),
      scene_(std::make_unique<gl::ScenePass>(window.gles() ? gl::Dialect::Es300 : gl::Dialect::Desktop330)),
      ui_pass_(std::make_unique<gl::UiPass>(RUMBLE_FONT_DIR,
                                            window.gles() ? gl::Dialect::Es300 : gl::Dialect::Desktop330)) {}

WindowSystem::~WindowSystem() = default;

void WindowSystem::physics_step(float) {
    if (Engine::has_current()) history_.record(Engine::current());
}

void WindowSystem::request_screenshot(std::string path) { screenshot_path_ = std::move(path); }

void WindowSystem::report_frame(double frame_ms) {
    const double k = times_.frame_ms == 0 ? 1.0 : 0.1;
    times_.frame_ms += (frame_ms - times_.frame_ms) * k;
    times_.drawing_ms += (last_draw_ms_ - times_.drawing_ms) * k;
    times_.simulation_ms = std::max(0.0, times_.frame_ms - times_.drawing_ms);
}

void WindowSystem::draw() {
    auto start = std::chrono::steady_clock::now();
    Engine& engine = Engine::current();
    if (Device* device = Installed<Device>::find()) window_.set_vsync(device->vsync_count());
    const Vec2 size = window_.drawable_size();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (w <= 0 || h <= 0) return;

    build_draw_list(engine, &history_, engine.physics_fraction(), list_, paint_);
    SceneView view = scene_view(engine, size.x / size.y);
    scene_->draw(list_, view, w, h);

    layout_ui(engine, size, ui_);
    // The button under a finger shows pressed: a shade darker.
    if (auto* pointer = engine.system<UiPointer>())
        if (Button* held = pointer->pressed_button())
            for (UiDraw& d : ui_.draws)
                if (d.object.get() == &held->object() && d.kind == UiDrawKind::Shape) {
                    d.color.r *= 0.78f;
                    d.color.g *= 0.78f;
                    d.color.b *= 0.78f;
                }
    // The scene's own images of the controls are the controls; the overlay
    // draws only those the interface has no image of.
    if (auto* input = engine.system<InputSystem>(); input && Camera::main()) {
        auto drawn = fit_touch_controls_to_interface(ui_, size, input->touch_controls());
        layout_touch_controls(input->touch_controls(), size, ui_, drawn);
    }
    // The ads sit over the game's interface: banners, and a full-screen ad
    // covering everything while it plays.
    layout_ads(size, ui_);
    if (window_.overlay()) {
        char line[128];
        std::snprintf(line, sizeof line, "frame %.1f ms  (%.0f fps)", times_.frame_ms,
                      times_.frame_ms > 0 ? 1000.0 / times_.frame_ms : 0.0);
        overlay_text(ui_, size, line, 0);
        std::snprintf(line, sizeof line, "simulation %.1f ms", times_.simulation_ms);
        overlay_text(ui_, size, line, 1);
        std::snprintf(line, sizeof line, "drawing %.1f ms", times_.drawing_ms);
        overlay_text(ui_, size, line, 2);
        std::snprintf(line, sizeof line, "%zu shapes, %zu particles", list_.items.size(), list_.particles.size());
        overlay_text(ui_, size, line, 3);
    }
    ui_pass_->draw(ui_, w, h);

    if (window_.take_screenshot_request() && screenshot_path_.empty())
        screenshot_path_ = screenshot_stem_ + "-" + std::to_string(++screenshot_count_) + ".png";
    if (!screenshot_path_.empty()) {
        last_ok_ = gl::save_screenshot(screenshot_path_, w, h);
        last_screenshot_ = screenshot_path_;
        if (last_ok_) log_info("Screenshot written to " + screenshot_path_);
        else log_error("The screenshot could not be written to " + screenshot_path_);
        screenshot_path_.clear();
    }
    if (capture_) {
        captured_ = gl::read_pixels(w, h);
        captured_size_ = size;
        capture_ = false;
    }
    if (present_) window_.swap();
    else glFinish();
    last_draw_ms_ = ms_since(start);
}

}  // namespace eng
