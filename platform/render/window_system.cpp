/*
 * Draws each frame: the interface is laid out first into ui_, then the scene is drawn as far as
 * the interface leaves it visible, then the interface goes over it. Screenshots and captures are
 * read after that and before the swap. Between draws, physics_step records poses for the next draw
 * list and report_frame smooths the times the overlay shows. held_ says that target_ contains a
 * scene picture which may be shown again instead of drawing a new one.
 */
#include "platform/render/window_system.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input_system.h"
#include "platform/render/ad_overlay.h"
#include "platform/render/gl.h"
#include "platform/render/quality_levels.h"
#include "platform/render/scene_cover.h"
#include "platform/render/scene_pass.h"
#include "platform/render/scene_target.h"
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
    // The backing goes in first, because later draws cover earlier ones.
    out.draws.push_back(back);
    out.draws.push_back(d);
}
}  // namespace

// Both passes use OpenGL, so the window and its context must exist before this system. The shader
// dialect has to match the kind of context the window opened.
WindowSystem::WindowSystem(Window& window)
    : window_(window),
      scene_(std::make_unique<gl::ScenePass>(window.gles() ? gl::Dialect::Es300 : gl::Dialect::Desktop330)),
      ui_pass_(std::make_unique<gl::UiPass>(RUMBLE_FONT_DIR,
                                            window.gles() ? gl::Dialect::Es300 : gl::Dialect::Desktop330)) {}

// Defaulted here, where the types behind the owning pointers are complete.
WindowSystem::~WindowSystem() = default;

void WindowSystem::physics_step(float) {
    if (Engine::has_current()) history_.record(Engine::current());
}

// Kept until the next draw that gets as far as reading pixels; a second request before then
// replaces the first.
void WindowSystem::request_screenshot(std::string path) { screenshot_path_ = std::move(path); }

void WindowSystem::report_frame(double frame_ms) {
    // The first frame is taken whole, so the average does not creep up from zero; after that each
    // frame moves it a tenth of the way: 16 ms followed by a 26 ms frame gives 17.
    const double k = times_.frame_ms == 0 ? 1.0 : 0.1;
    times_.frame_ms += (frame_ms - times_.frame_ms) * k;
    times_.drawing_ms += (last_draw_ms_ - times_.drawing_ms) * k;
    // Simulation is not timed itself: it is whatever part of the frame was not spent drawing.
    times_.simulation_ms = std::max(0.0, times_.frame_ms - times_.drawing_ms);
}

void WindowSystem::set_render_options(const RenderOptions& options) {
    options_ = options;
    // Clamped in the stored copy, which is what the scene pass is given, so both agree on the
    // scale.
    options_.render_scale = std::clamp(options.render_scale, 0.25f, 1.0f);
    scene_->set_options(options_);
    ui_pass_->set_one_program(!options_.interface_by_kind);
    held_ = false;  // what is held was drawn the old way
}

void WindowSystem::apply_quality_level(Device& device) {
    // Once per change of level: options set by hand since (a benchmark's
    // rows) hold until the level changes again.
    applied_quality_ = device.quality_level();
    const QualityLevel& level = quality_level(applied_quality_);
    set_render_options(level.options);
    // Goes through the device, because draw reads the count back from there right after this call.
    device.set_vsync_count(level.vsync_count);
}

void WindowSystem::set_counting(bool on) {
    if (on && !counters_) counters_ = std::make_unique<gl::GpuCounters>(gl::fragment_count_available(window_.gles()));
    if (!on) counters_.reset();
    // Passes null once counting is off, so the scene pass does not keep a pointer to the counters
    // just destroyed.
    scene_->set_counters(counters_.get());
}

// Chooses between three ways: clear to black under an opaque interface, show the held picture
// again under a see-through one, or draw the scene afresh. Needs ui_ complete, since the cover is
// judged from it.
void WindowSystem::draw_scene(Engine& engine, Vec2 size) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    const SceneCover cover = options_.hold_scene_under_panels ? scene_cover(ui_, size) : SceneCover::None;
    // At scale 0.5 a 1280 x 720 window gets a 640 x 360 scene; the floor of 1 keeps a tiny window
    // from asking for an empty target.
    const int sw = std::max(1, static_cast<int>(std::lround(size.x * options_.render_scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(size.y * options_.render_scale)));
    counts_.scene_drawn = false;
    if (cover == SceneCover::Opaque) {
        // Nothing of the scene would show.
        held_ = false;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const bool hold = cover == SceneCover::SeeThrough;
    // The held picture serves only at the size it was drawn for; after a resize it is drawn again.
    if (hold && held_ && target_ && target_->width() == sw && target_->height() == sh) {
        target_->show(w, h);
        return;
    }
    build_draw_list(engine, &history_, engine.physics_fraction(), list_, paint_);
    if (!options_.particles) list_.particles.clear();
    const SceneView view = scene_view(engine, size.x / size.y);
    counts_.scene_drawn = true;
    // With nothing to hold and no scaling, the scene goes straight to the window and saves the
    // extra copy.
    if (!hold && sw == w && sh == h) {
        held_ = false;
        scene_->draw(list_, view, w, h);
        return;
    }
    if (!target_) target_ = std::make_unique<gl::SceneTarget>();
    scene_->draw(list_, view, sw, sh, target_->prepare(sw, sh));
    target_->show(w, h);
    // A picture drawn into the target merely for scaling is not held, as the next frame needs a
    // new one.
    held_ = hold;
}

void WindowSystem::draw() {
    auto start = std::chrono::steady_clock::now();
    Engine& engine = Engine::current();
    if (Device* device = Installed<Device>::find()) {
        if (device->quality_level() != applied_quality_) apply_quality_level(*device);
        window_.set_vsync(device->vsync_count());
    }
    const Vec2 size = window_.drawable_size();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // An empty window has nothing to draw, and its height would be a divisor in the view's aspect.
    if (w <= 0 || h <= 0) return;

    // The interface first: whether it covers the window decides how much
    // of the scene is drawn under it.
    layout_ui(engine, size, ui_);
    // The button under a finger shows pressed: a shade darker.
    if (auto* pointer = engine.system<UiPointer>())
        if (Button* held = pointer->pressed_button())
            for (UiDraw& d : ui_.draws)
                if (d.object.get() == &held->object() && d.kind == UiDrawKind::Shape) {
                    // Alpha is left alone, so the pressed button gets darker but no more
                    // see-through.
                    d.color.r *= 0.78f;
                    d.color.g *= 0.78f;
                    d.color.b *= 0.78f;
                }
    // The scene's own images of the controls are the controls; the overlay
    // draws only those the interface has no image of.
    if (auto* input = engine.system<InputSystem>(); input && Camera::main()) {
        // Runs before the overlay's own controls are added, and its result tells the next call
        // which ones the interface already shows.
        auto drawn = fit_touch_controls_to_interface(ui_, size, input->touch_controls());
        layout_touch_controls(input->touch_controls(), size, ui_, drawn);
    }
    // The ads sit over the game's interface: banners, and a full-screen ad
    // covering everything while it plays.
    layout_ads(size, ui_);
    // These figures come from earlier frames: this one is not finished, and list_ is filled only
    // when the scene is drawn below.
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

    draw_scene(engine, size);
    // The scene's passes count into slots 0 and 1 themselves.
    if (counters_) counters_->begin(2);
    ui_pass_->draw(ui_, w, h);
    if (counters_) counters_->end();
    // When the scene was not drawn, its pass still reports the calls of an earlier frame, so they
    // are left out.
    counts_.draw_calls = (counts_.scene_drawn ? scene_->draw_calls() : 0) + ui_pass_->draw_calls();

    // The key's request is used up even when a path was already asked for; that path wins and one
    // file is written.
    if (window_.take_screenshot_request() && screenshot_path_.empty())
        screenshot_path_ = screenshot_stem_ + "-" + std::to_string(++screenshot_count_) + ".png";
    if (!screenshot_path_.empty()) {
        // Read before the swap, after which the back buffer's contents are undefined.
        last_ok_ = gl::save_screenshot(screenshot_path_, w, h);
        last_screenshot_ = screenshot_path_;
        if (last_ok_) log_info("Screenshot written to " + screenshot_path_);
        else log_error("The screenshot could not be written to " + screenshot_path_);
        // Cleared after a failure too, so that it is not tried again every frame.
        screenshot_path_.clear();
    }
    if (capture_) {
        captured_ = gl::read_pixels(w, h);
        captured_size_ = size;
        capture_ = false;
    }
    if (present_) window_.swap();
    else glFinish();
    // Includes any wait for the refresh inside the swap or, without one, the wait for the graphics
    // card to finish.
    last_draw_ms_ = ms_since(start);
    if (counters_) {
        const auto f = counters_->read();
        counts_.fragments = counters_->kind();
        counts_.shadow_fragments = f[0];
        counts_.scene_fragments = f[1];
        counts_.ui_fragments = f[2];
    }
}

}  // namespace eng
