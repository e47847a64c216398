#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "combat/enemy_controller.h"
#include "combat/fighter_controller.h"
#include "combat/fighter_layers.h"
#include "combat/heading.h"
#include "combat/redirector.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/system.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"

namespace rumble {

namespace {

constexpr float kRunBeyond = 4.0f;      // metres to the opponent beyond which it runs
constexpr float kPunchWithin = 0.75f;   // metres (body to body) within which it punches
constexpr float kFacingForPunch = 35;   // degrees off the opponent it still swings at
constexpr float kPressEvery = 0.2f;     // seconds between two presses of "Fire1"
constexpr float kLyingHeadHeight = 0.45f;  // a head lower than this over the feet lies on the ground
constexpr float kWalkPush = 0.9f;       // below full, so walking never becomes running
constexpr float kClosePush = 0.3f;      // in punching range: turn to face, barely step
constexpr float kLookAheadWalking = 0.8f, kLookAheadRunning = 1.6f;  // metres of floor it wants ahead
constexpr float kStepDown = 0.6f;       // a floor lower than this under the feet is a fall
constexpr float kSwerve = 35;           // degrees between the ways it tries round an edge
// A fighter this far below the player's feet has fallen out of the arena: its
// body goes on falling in the scene, upright, but it is out of the fight.
constexpr float kFallenBelow = 2.0f;
// A player's eye and thumb: it acts on the scene as it was this long ago, so
// it reacts to a punch, a turn or an edge as late as a person would.
constexpr double kReaction = 0.25;

// A fighter as the player sees it.
struct Seen {
    eng::Vec3 feet{0};
    eng::Vec3 forward{0, 0, 1};
    bool lying = false;
};

std::optional<Seen> look_at(const Redirector& r) {
    const eng::Object* body = r.Body.get();
    if (!body) return std::nullopt;
    Seen s;
    s.feet = body->transform().position();
    s.forward = body->transform().forward();
    if (const eng::Object* head = r.Head.get())
        s.lying = head->transform().position().y - s.feet.y < kLyingHeadHeight;
    return s;
}

eng::Vec3 flat(eng::Vec3 v) { return {v.x, 0, v.z}; }

class Autopilot : public eng::System {
public:
    explicit Autopilot(eng::Engine& engine) : engine_(engine) {}

    // Off, it keeps its hands off the controls (a script took them back).
    void set_on(bool on) { on_ = on; }

    void read_input() override {
        eng::InputSystem* in = eng::find_input_system();
        if (!in) return;
        eng::TouchControls& touch = in->touch_controls();
        if (!on_) {
            let_go(touch);
            return;
        }

        const double now = engine_.time().time;
        const View* seen = look(now);
        if (!seen) {
            let_go(touch);
            return;
        }
        steering_ = true;
        const Seen& self = seen->self;
        if (self.lying) {
            stick(touch, eng::Vec2(0));
            press(touch, now);  // stand up (it works once the body lies still)
            return;
        }

        // The nearest opponent on its feet; a lying one only when nobody
        // stands. One far below has fallen out: it is nobody to fight.
        const Seen* foe = nullptr;
        float best = 0;
        for (int pass = 0; pass < 2 && !foe; ++pass)
            for (const Seen& s : seen->others) {
                if ((pass == 0 && s.lying) || s.feet.y < self.feet.y - kFallenBelow) continue;
                float d = eng::length(flat(s.feet - self.feet));
                if (!foe || d < best) {
                    foe = &s;
                    best = d;
                }
            }
        if (!foe) {
            stick(touch, eng::Vec2(0));
            return;
        }

        eng::Vec3 to_foe = flat(foe->feet - self.feet);
        float distance = eng::length(to_foe);
        bool close = distance <= kPunchWithin;
        bool far = distance > kRunBeyond;
        std::optional<eng::Vec3> way = safe_way(self.feet, eng::normalized(to_foe), far);
        if (!way) {
            stick(touch, eng::Vec2(0));  // floor ends all round: hold still
            return;
        }
        stick(touch, thumb(*way, close ? kClosePush : far ? 1.0f : kWalkPush));

        float off = std::fabs(eng::signed_angle(flat(self.forward), to_foe, eng::kUp));
        if (close && off <= kFacingForPunch) press(touch, now);
    }

private:
    // What the player sees of the fight at one moment.
    struct View {
        double time = 0;
        Seen self;
        std::vector<Seen> others;  // the opponents; teammates look like the player's own fighter
    };

    // The fight as the player sees it now, kept, and handed back as it was
    // kReaction ago (the oldest kept view while the match is younger), until
    // the next look. None while the player has no fighter: then nothing is
    // kept either.
    const View* look(double now) {
        if (kept_ == views_.size()) {  // the ring is full: one slot more, the oldest first
            std::rotate(views_.begin(), views_.begin() + static_cast<std::ptrdiff_t>(first_), views_.end());
            first_ = 0;
            views_.emplace_back();
        }
        const Redirector* me = nullptr;
        View& v = kept(kept_);
        v.time = now;
        v.others.clear();
        engine_.track<Redirector>().for_each_active([&](Redirector& r) {
            if (r.fighterController) {
                if (!me) me = &r;
            } else if (const CharController* c = r.enemyController.get(); c && c->TeamNum != 1) {
                if (std::optional<Seen> s = look_at(r)) v.others.push_back(*s);
            }
        });
        std::optional<Seen> self = me ? look_at(*me) : std::nullopt;
        if (!self) {
            first_ = kept_ = 0;
            return nullptr;
        }
        v.self = *self;
        ++kept_;
        while (kept_ > 1 && kept(1).time <= now - kReaction) {
            first_ = (first_ + 1) % views_.size();
            --kept_;
        }
        return &kept(0);
    }
    View& kept(std::size_t i) { return views_[(first_ + i) % views_.size()]; }

    // The stick position that sends the fighter along world `way`, as the
    // player would push it: relative to the camera's heading, out to `push` of
    // a full push on its larger axis (the stick reads square).
    eng::Vec2 thumb(eng::Vec3 way, float push) const {
        eng::Quat heading = eng::identity_quat();
        if (const eng::Camera* cam = eng::Camera::main()) heading = heading_of(cam->transform().rotation());
        eng::Vec3 local = glm::inverse(heading) * way;
        eng::Vec2 s{local.x, local.z};
        float larger = std::max(std::fabs(s.x), std::fabs(s.y));
        if (larger <= 0) return eng::Vec2(0);
        return s / larger * push;
    }

    // The way towards `wish`, or the nearest turn of it (alternately right
    // and left) that keeps floor ahead; none when the floor ends all round.
    std::optional<eng::Vec3> safe_way(eng::Vec3 feet, eng::Vec3 wish, bool running) const {
        if (wish == eng::Vec3(0)) return wish;
        float ahead = running ? kLookAheadRunning : kLookAheadWalking;
        for (int k = 0; k * kSwerve <= 180; ++k)
            for (int side : {1, -1}) {
                if (k == 0 && side < 0) continue;
                if (k * kSwerve == 180 && side < 0) continue;
                eng::Vec3 way = eng::angle_axis(side * k * kSwerve, eng::kUp) * wish;
                if (floor_at(feet + way * ahead * 0.5f, feet.y) && floor_at(feet + way * ahead, feet.y)) return way;
            }
        return std::nullopt;
    }

    // Whether there is ground to stand on at this spot, near the feet' height.
    // Fighters are no ground: the ray passes through them (and so leaves their
    // bodies alone, which the physics world would otherwise bring up to date
    // for it).
    static bool floor_at(eng::Vec3 spot, float feet_y) {
        constexpr std::uint32_t kGround = ~((1u << kFighterLayer) | (1u << kBodyPartLayer));
        eng::RaycastHit hit;
        eng::Vec3 from{spot.x, feet_y + 0.3f, spot.z};
        return eng::Physics::raycast(from, -eng::kUp, 0.3f + kStepDown, &hit, kGround);
    }

    void stick(eng::TouchControls& touch, eng::Vec2 s) {
        touch.set_axis("Horizontal", s.x);
        touch.set_axis("Vertical", s.y);
    }

    void press(eng::TouchControls& touch, double now) {
        if (last_press_ >= 0 && now - last_press_ < kPressEvery) return;
        touch.press("Fire1");
        last_press_ = now;
    }

    // No fighter to steer: hands off the controls it held.
    void let_go(eng::TouchControls& touch) {
        if (!steering_) return;
        touch.clear_axis("Horizontal");
        touch.clear_axis("Vertical");
        steering_ = false;
    }

    eng::Engine& engine_;
    bool on_ = true;
    bool steering_ = false;
    // What it saw over the last kReaction seconds, oldest first: kept_ views
    // from first_ round the ring. The ring keeps its views' room from frame
    // to frame.
    std::vector<View> views_;
    std::size_t first_ = 0, kept_ = 0;
    double last_press_ = -1;
};

}  // namespace

void add_autopilot(eng::Engine& engine) { engine.add_system<Autopilot>(engine); }

void set_autopilot(eng::Engine& engine, bool on) {
    Autopilot* pilot = engine.system<Autopilot>();
    if (!pilot && !on) return;
    if (!pilot) pilot = &engine.add_system<Autopilot>(engine);
    pilot->set_on(on);
}

}  // namespace rumble
