#include "app/play.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/autopilot.h"
#include "app/command_args.h"
#include "app/exit_codes.h"
#include "app/match_selection.h"
#include "app/printed_log.h"
#include "app/script_runner.h"
#include "combat/match_stats.h"
#include "combat/paint.h"
#include "economy/player_sel_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "platform/physics/world_hash.h"
#include "platform/prefs/prefs.h"
#include "platform/render/ui_pointer.h"
#include "platform/render/window.h"
#include "platform/render/window_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/web/frame_driver.h"
#include "progression/app_controller.h"

namespace rumble {

namespace {
constexpr int kMatchScene = 3;  // the build list's game scene
// A screenshot waiting for an event that has not come in this much game time
// never will (the match is over): the run ends with an error.
constexpr double kShotPatience = 180;

// A screenshot on its way: when it falls due, whether it was asked of the window.
struct ShotState {
    Shot shot;
    // Game time at which to take the picture, empty until the moment has been seen.
    std::optional<double> due;
    // The first is set when the window is given the request, the second when the file has been
    // written.
    bool asked = false, done = false;
};

bool happened(const ShotMoment& m, eng::Engine& engine) {
    switch (m.kind) {
        case ShotMoment::Kind::Time: return true;
        case ShotMoment::Kind::Hit: return MatchStats::hits > 0;
        case ShotMoment::Kind::Knockout: return MatchStats::knockouts > 0;
        case ShotMoment::Kind::Shown: {
            eng::Object* o = engine.find(m.path);
            return o && o->active_in_hierarchy();
        }
    }
    return false;
}

PlaySession* open_session = nullptr;

std::optional<double> moment_seconds(std::string_view text) { return parse_number(text, 0, kMaxSeconds); }

}  // namespace

std::optional<ShotMoment> parse_shot_moment(std::string_view text, std::string* why) {
    auto fail = [&]() -> std::optional<ShotMoment> {
        if (why) {
            why->assign(text);
            why->append(" is not a moment: give seconds of game time (8.5), or hit, knockout or shown:PATH, each "
                        "with an optional delay (+0.5)");
        }
        return std::nullopt;
    };
    ShotMoment m;
    std::string_view event = text;
    if (auto plus = text.rfind('+'); plus != std::string_view::npos) {
        auto delay = moment_seconds(text.substr(plus + 1));
        if (!delay) return fail();
        m.seconds = *delay;
        event = text.substr(0, plus);
    }
    if (event == "hit") m.kind = ShotMoment::Kind::Hit;
    else if (event == "knockout") m.kind = ShotMoment::Kind::Knockout;
    else if (event.starts_with("shown:") && event.size() > 6) {
        m.kind = ShotMoment::Kind::Shown;
        m.path = std::string(event.substr(6));
    } else if (event.size() == text.size()) {
        auto at = moment_seconds(text);
        if (!at) return fail();
        m.seconds = *at;
    } else {
        return fail();
    }
    return m;
}

PlaySession::PlaySession(const PlayOptions& options) : options_(options) {
    eng::WindowOptions window{game_identity().window_title, options.width, options.height};
    window.gles = eng::frames_driven_by_browser();  // the browser's WebGL 2 is OpenGL ES 3.0
    window_ = std::make_unique<eng::Window>(window);
    GameOptions game_options = options.game;
    game_options.silent_audio = false;  // the window plays sound where there is a sound card
    game_ = std::make_unique<Game>(game_options);
    eng::Engine& engine = game_->engine();
    // Touches on the interface after the input room has read them; the window
    // draws last, after everything else in the frame.
    pointer_ = &engine.add_system<eng::UiPointer>();
    drawing_ = &engine.add_system<eng::WindowSystem>(*window_);
    drawing_->set_screenshot_stem(game_identity().screenshot_stem);
    drawing_->set_paint([](const eng::Object& o) -> std::optional<eng::Color> {
        for (auto* p : o.get_components<Paint>())
            if (p->enabled()) return p->colour;
        return std::nullopt;
    });
    engine.system<eng::InputSystem>()->input().set_screen_size(window_->drawable_size());
    open_session = this;
}

PlaySession::~PlaySession() {
    if (open_session == this) open_session = nullptr;
    if (game_) game_->shutdown();
}

PlaySession* PlaySession::current() { return open_session; }

eng::Engine& PlaySession::engine() { return game_->engine(); }

bool PlaySession::boot() {
    if (!game_->boot()) return false;
    if (options_.autopilot) add_autopilot(engine());
    if (options_.map) {
        AppController::SelectedEnvironment = *options_.map;
        AppController::SelectedLevelId = options_.level.value_or(0);
        // Map 0's levels come in chapters of ten, as the selection screens leave them.
        if (*options_.map == 0) AppController::SelectedChapter = AppController::SelectedLevelId / 10;
        // The saved character, as `rumble match` takes it.
        const int character = eng::prefs().get_int("SelectedPlayer", 0);
        PlayerSelManager::selectedPlayer = character >= 0 && character <= 12 ? character : 0;
        engine().system<eng::SceneManager>()->load_scene(kMatchScene);
    }
    return true;
}

void PlaySession::frame(double real_dt) {
    auto start = std::chrono::steady_clock::now();
    eng::Engine& engine = game_->engine();
    // Window events are read before the step, so this frame's update sees the latest input.
    window_->pump(engine, engine.system<eng::InputSystem>()->input(), pointer_);
    // A long stall (a window drag, a breakpoint) is not played back in full.
    float dt = options_.fixed_frame
                   ? game_->options().frame_time
                   : static_cast<float>(std::min(real_dt, static_cast<double>(eng::Time::kMaxOwedPhysics)));
    game_->step(dt);
    drawing_->report_frame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

namespace {

// One run of `rumble play` from the session's boot to its end, a frame per
// tick: the window's loop natively, the page's animation frames in the
// browser (eng::drive_frames), so it owns everything the frames use.
class PlayRun {
public:
    PlayRun(const PlayOptions& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err),
          printed_(options.log ? PrintedLog::Lines::All : PrintedLog::Lines::WarningsAndErrors) {}

    // Opens the window and boots; an exit code when the run ends before its first frame.
    std::optional<int> start();
    // One frame; the exit code once the run is over.
    std::optional<int> tick();

private:
    PlayOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    PrintedLog printed_;
    std::unique_ptr<PlaySession> session_;
    std::unique_ptr<ScriptRunner> script_;
    std::vector<ShotState> shots_;
    ShotState* in_flight_ = nullptr;  // the window writes one screenshot a frame
    std::string refused_;             // the map or level the game scene does not have
    std::chrono::steady_clock::time_point last_;
};

std::optional<int> PlayRun::start() {
    out_.flush();  // the log goes straight to standard output
    try {
        session_ = std::make_unique<PlaySession>(options_);
    } catch (const std::exception& e) {
        err_ << "rumble play: " << e.what() << "\n";
        return kExitNoWindow;
    }
    if (session_->window().unseen() && options_.shots.empty()) {
        err_ << "rumble play: there is no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set, "
                "or name none); run it on a desktop, under xvfb-run, or ask for a screenshot with --shot\n";
        return kExitNoWindow;
    }
    eng::Engine& engine = session_->engine();
    Game& game = session_->game();
    engine.scene_activated.add([this, &engine](eng::Scene& s) {
        if (options_.log) std::puts(format_scene_line(engine.time().time, s.build_index(), s.name()).c_str());
        if (s.build_index() == kMatchScene && options_.map)
            refused_ = check_selection(engine, *options_.map, options_.level.value_or(0));
    });
    if (!session_->boot()) {
        std::fflush(stdout);
        err_ << "rumble play: the launch scene did not load: " << game.failure() << "\n";
        return kExitFailed;
    }
    if (options_.script) script_ = std::make_unique<ScriptRunner>(*options_.script, engine);
    for (const Shot& s : options_.shots) {
        ShotState state;
        state.shot = s;
        shots_.push_back(std::move(state));
    }
    last_ = std::chrono::steady_clock::now();
    return std::nullopt;
}

std::optional<int> PlayRun::tick() {
    using clock = std::chrono::steady_clock;
    eng::Engine& engine = session_->engine();
    Game& game = session_->game();
    eng::WindowSystem& drawing = session_->drawing();
    if (engine.quit_requested()) return kExitDone;
    auto now = clock::now();
    double real = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    if (session_->window().minimised()) {
        // In the background: the app notices went out; the game waits.
        session_->window().pump(engine, engine.system<eng::InputSystem>()->input(), &session_->pointer());
        if (!eng::frames_driven_by_browser()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        last_ = clock::now();
        return std::nullopt;
    }
    if (options_.print_hash && options_.map)
        if (const char* end = shown_match_end()) {
            out_ << "outcome " << end << "\nhash " << eng::hash_text(eng::scene_hash(engine)) << "\n" << std::flush;
            return kExitDone;
        }
    const double t = engine.time().time;
    const double dt = options_.fixed_frame ? game.options().frame_time : std::min(real, 1.0 / 3);
    for (ShotState& s : shots_)
        if (!s.due && happened(s.shot.when, engine))
            s.due = s.shot.when.kind == ShotMoment::Kind::Time ? s.shot.when.seconds : t + s.shot.when.seconds;
    for (const ShotState& s : shots_)
        if (!s.due && t > kShotPatience) {
            std::fflush(stdout);
            err_ << "rumble play: no moment for the screenshot " << s.shot.file << " came in " << kShotPatience
                 << " s of game time\n";
            return kExitFailed;
        }
    if (!in_flight_)
        for (ShotState& s : shots_)
            if (!s.asked && s.due && t + dt >= *s.due) {
                drawing.request_screenshot(s.shot.file);
                s.asked = true;
                in_flight_ = &s;
                break;
            }
    if (script_) {
        const ScriptRunner::State state = script_->before_frame();
        if (state == ScriptRunner::State::Failed) {
            std::fflush(stdout);
            err_ << "rumble play: " << script_->failure() << "\n";
            return kExitFailed;
        }
        if (state == ScriptRunner::State::Passed) return kExitDone;
    }
    session_->frame(real);
    if (!refused_.empty()) {
        std::fflush(stdout);
        err_ << "rumble play: " << refused_ << "\n";
        return kExitRefused;
    }
    if (!game.failure().empty()) {
        std::fflush(stdout);
        err_ << "rumble play: the game stopped at " << engine.time().time << " s: " << game.failure() << "\n";
        return kExitFailed;
    }
    if (in_flight_ && !drawing.screenshot_pending()) {
        if (!drawing.last_screenshot_ok()) {
            err_ << "rumble play: the screenshot could not be written to " << in_flight_->shot.file << "\n";
            return kExitFailed;
        }
        in_flight_->done = true;
        in_flight_ = nullptr;
        bool all = true;
        for (const ShotState& s : shots_) all = all && s.done;
        if (all && !script_) return kExitDone;  // a script ends the run itself
    }
    return std::nullopt;
}

}  // namespace

int play(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    auto run = std::make_shared<PlayRun>(options, out, err);
    if (auto code = run->start()) return *code;
    auto code = std::make_shared<int>(kExitDone);
    eng::drive_frames(
        [run, code] {
            if (auto end = run->tick()) {
                *code = *end;
                return false;
            }
            return true;
        },
        [run, code]() mutable {
            run.reset();  // the game shuts down and commits before the end is told
            eng::report_exit(*code);
        });
    // Natively the loop has ended here; in the browser it goes on, and
    // report_exit tells its end.
    return *code;
}

}  // namespace rumble
