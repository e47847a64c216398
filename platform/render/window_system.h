#pragma once
// The window's room in the frame loop. After every physics step it keeps the
// bodies' poses (for drawing between steps); in the frame's draw phase it draws
// the sky and the scene through the main camera, the interface over it, the
// touch controls over a match (when a main camera is up), the simulated
// network's ads over all that (ad_overlay.h) and, with F3, the frame times;
// a screenshot asked for is written before the frame is shown.
// Everything here only reads the scene.
//
// The interface is laid out before the scene is drawn: under a panel or an ad
// that covers the whole window (scene_cover.h) the scene is not drawn again.
// Under an opaque one nothing of it is drawn; under a see-through one the
// picture drawn as it came up is kept and shown (again drawn when the window
// changes size or the options change). With a render scale below 1 the scene
// is drawn smaller off screen and stretched onto the window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/system.h"
#include "platform/render/draw_list.h"
#include "platform/render/gpu_counters.h"
#include "platform/render/pose_history.h"
#include "platform/render/render_options.h"
#include "platform/render/ui_layout.h"

namespace eng {

class Device;
class Window;
namespace gl {
class ScenePass;
class SceneTarget;
class UiPass;
}  // namespace gl

struct FrameTimes {
    double frame_ms = 0;       // the whole frame, smoothed
    double simulation_ms = 0;  // everything but drawing
    double drawing_ms = 0;     // building the lists, drawing, showing
};

// What the last frame's drawing asked of the graphics card (for benchmarks).
struct DrawCounts {
    int draw_calls = 0;
    bool scene_drawn = false;  // false: held under a panel, or nothing of it shows
    // Counted only while counting is on, and only where the driver can.
    gl::FragmentCount fragments = gl::FragmentCount::None;
    std::uint64_t shadow_fragments = 0, scene_fragments = 0, ui_fragments = 0;
};

class WindowSystem : public System {
public:
    explicit WindowSystem(Window& window);
    ~WindowSystem() override;

    void physics_step(float) override;
    void draw() override;

    // Writes the next drawn frame to `path` (PNG); screenshot_written() says
    // when it is done (and whether it worked).
    void request_screenshot(std::string path);
    bool screenshot_pending() const { return !screenshot_path_.empty(); }
    const std::string& last_screenshot() const { return last_screenshot_; }
    bool last_screenshot_ok() const { return last_ok_; }
    // What a screenshot the player asks for (F12) is called: "<stem>-N.png"
    // in the working folder, N counting from 1. The game hands its own stem in.
    void set_screenshot_stem(std::string stem) { screenshot_stem_ = std::move(stem); }

    // Keeps the next drawn frame's pixels (RGBA, top row first) for reading.
    void request_capture() { capture_ = true; }
    const std::vector<unsigned char>& captured() const { return captured_; }
    Vec2 captured_size() const { return captured_size_; }

    // The loop tells how long its last frame took as a whole.
    void report_frame(double frame_ms);
    const FrameTimes& times() const { return times_; }
    // The last frame's drawing alone, unsmoothed, in milliseconds.
    double last_draw_ms() const { return last_draw_ms_; }

    // The game's paint for shapes without a Renderer (see draw_list.h).
    void set_paint(PaintLookup paint) { paint_ = std::move(paint); }

    // The device's quality level (quality_levels.h) is applied on the first
    // frame and whenever it changes: its options, and its vertical-sync count
    // handed to the device. Options set here hold until the level changes.
    void set_render_options(const RenderOptions& options);
    const RenderOptions& render_options() const { return options_; }

    // On: each frame counts the fragments it shades (waiting for the frame).
    void set_counting(bool on);
    const DrawCounts& last_counts() const { return counts_; }

    // Off: the frame is drawn but not shown (benchmarks of drawing alone).
    void set_present(bool on) { present_ = on; }
    const DrawList& draw_list() const { return list_; }
    const UiLayout& ui_layout() const { return ui_; }

private:
    void draw_scene(Engine& engine, Vec2 size);
    void apply_quality_level(Device& device);

    Window& window_;
    RenderOptions options_;
    int applied_quality_ = -1;  // none yet: the first frame applies the device's
    std::unique_ptr<gl::ScenePass> scene_;
    std::unique_ptr<gl::SceneTarget> target_;
    std::unique_ptr<gl::GpuCounters> counters_;
    bool held_ = false;  // target_ holds the scene as a cover came up
    DrawCounts counts_;
    std::unique_ptr<gl::UiPass> ui_pass_;
    PoseHistory history_;
    PaintLookup paint_;
    DrawList list_;
    UiLayout ui_;
    FrameTimes times_;
    double last_draw_ms_ = 0;
    std::string screenshot_path_, last_screenshot_;
    std::string screenshot_stem_ = "screenshot";
    bool last_ok_ = false;
    bool present_ = true;
    bool capture_ = false;
    std::vector<unsigned char> captured_;
    Vec2 captured_size_{0};
    int screenshot_count_ = 0;
};

}  // namespace eng
