// fight_view: what the fight camera lets a player see, measured headless
// over whole matches played by the autopilot (or, with --computer, the
// computer fighter's rule), as `rumble match` plays them.
//
//   fight_view --map M --levels A-B --seeds N-K [--computer] [--aspect W/H] [--per-level]
//
// Each frame of the fight (from the first opponent's spawn to the end panel)
// it takes the fight camera's picture (the main camera's view and projection
// at the window's aspect, 16:9 unless told) and asks:
// - is the player's nearest standing opponent inside the picture, and not
//   hidden behind the player's own fighter (its chest inside the player's
//   outline on screen, further from the eye)?
// - each knock-out: is the knocked-out fighter inside the picture in every
//   frame of the first half second of its flight?
// - each fall (a fighter dropping 0.3 m below the arena's floor level): is it
//   inside the picture as it goes over?
// It prints the shares per level (with --per-level) and over everything.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/match_tool.h"
#include "combat/char_controller.h"
#include "combat/hit_controller.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/ragdoll_mixer.h"
#include "platform/render/view.h"

namespace {

constexpr float kChest = 0.6f;        // above the feet: where a fighter is looked for
constexpr float kPlayerTop = 1.0f;    // the player's outline on screen: feet to the top of the head
constexpr float kPlayerHalfWidth = 0.22f;
constexpr double kFlight = 0.5;       // seconds a knock-out must stay in the picture
constexpr float kFallLine = -0.3f;    // below the floors' level: gone over the edge

struct Projected {
    float x = 0, y = 0, depth = -1;  // NDC, and the distance in front of the eye
    bool in_picture() const { return depth > 0 && std::fabs(x) <= 1 && std::fabs(y) <= 1; }
};

Projected project(const eng::SceneView& v, eng::Vec3 p) {
    eng::Vec4 eye = v.view * eng::Vec4(p, 1);
    eng::Vec4 clip = v.projection * eye;
    Projected out;
    out.depth = -eye.z;
    if (clip.w <= 1e-6f) return out;
    out.x = clip.x / clip.w;
    out.y = clip.y / clip.w;
    return out;
}

// Whether `q` lies inside the player's outline on screen and further away:
// the outline is the segment from the feet to the top of the head, widened
// by the body's half width at its depth (in aspect-true screen units).
bool hidden_behind(const eng::SceneView& v, float aspect, eng::Vec3 player_feet, eng::Vec3 q) {
    Projected a = project(v, player_feet + eng::Vec3(0, 0.1f, 0));
    Projected b = project(v, player_feet + eng::Vec3(0, kPlayerTop, 0));
    Projected c = project(v, q);
    if (a.depth <= 0 || b.depth <= 0 || c.depth <= 0 || c.depth <= a.depth) return false;
    // The body's half width in NDC height units at the player's depth.
    float half = kPlayerHalfWidth * v.projection[1][1] / a.depth;
    float ax = a.x * aspect, bx = b.x * aspect, cx = c.x * aspect;
    float dx = bx - ax, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? std::clamp(((cx - ax) * dx + (c.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    float ex = ax + t * dx - cx, ey = a.y + t * dy - c.y;
    return ex * ex + ey * ey <= half * half;
}

struct Tally {
    long long frames = 0, in_view = 0, in_view_clear = 0;
    int knockouts = 0, knockouts_seen = 0, falls = 0, falls_seen = 0, matches = 0;
    int knockouts_mine = 0, knockouts_theirs = 0;  // of the player's team, of every other fighter
    int wins = 0;
    void add(const Tally& o) {
        frames += o.frames, in_view += o.in_view, in_view_clear += o.in_view_clear;
        knockouts += o.knockouts, knockouts_seen += o.knockouts_seen;
        falls += o.falls, falls_seen += o.falls_seen, matches += o.matches;
        knockouts_mine += o.knockouts_mine, knockouts_theirs += o.knockouts_theirs, wins += o.wins;
    }
};

struct Flight {
    double until = 0;
    bool seen = true;
};

struct FighterWatch {
    bool dead = false;
    bool fallen = false;
    std::optional<Flight> flight;
};

// Where a fighter is: its feet standing; limp, its pelvis (the main body
// follows that only across, not up and down).
eng::Vec3 feet(const rumble::HitController& h) {
    if (h.IsDead())
        if (const eng::RagdollMixer* m = h.mixer())
            if (const eng::Rigidbody* pelvis = m->root_bone_rigidbody()) return pelvis->position();
    return h.transform().position();
}

int team_of(const rumble::HitController& h) {
    auto* c = h.get_component<rumble::CharController>();
    return c ? c->TeamNum : 0;
}

Tally watch_match(int map, int level, std::uint64_t seed, bool computer, float aspect) {
    rumble::GameOptions options;
    options.prefs_in_memory = true;
    options.offline = true;
    options.seed = seed;
    rumble::MatchRequest request;
    request.map = map;
    request.level = level;
    request.computer = computer;
    rumble::HeadlessMatch match(options, request);
    match.begin();
    eng::Engine& engine = match.game().engine();
    Tally t;
    t.matches = 1;
    std::map<std::pair<std::uint32_t, std::uint32_t>, FighterWatch> watched;  // by the fighter's handle
    while (match.step()) {
        auto fighters = engine.find_objects_of_type<rumble::HitController>();
        const rumble::HitController* player = nullptr;
        for (auto* h : fighters)
            if (const eng::Object* head = h->head.get(); head && head->tag() == "Player") player = h;
        if (!player || fighters.size() < 2) continue;
        const eng::SceneView view = eng::scene_view(engine, aspect);
        const double now = match.match_seconds();
        const int my_team = team_of(*player);

        // The nearest standing opponent of the player.
        const rumble::HitController* nearest = nullptr;
        float best = INFINITY;
        for (auto* h : fighters) {
            if (h == player || h->IsDead() || feet(*h).y < kFallLine) continue;
            int team = team_of(*h);
            if (team == 0 || team == my_team) continue;
            float d = eng::length(feet(*h) - feet(*player));
            if (d < best) best = d, nearest = h;
        }
        if (nearest) {
            ++t.frames;
            eng::Vec3 chest = feet(*nearest) + eng::Vec3(0, kChest, 0);
            if (project(view, chest).in_picture()) {
                ++t.in_view;
                if (!hidden_behind(view, aspect, feet(*player), chest)) ++t.in_view_clear;
            }
        }

        for (auto* h : fighters) {
            FighterWatch& w = watched[{h->handle_id().index, h->handle_id().generation}];
            eng::Vec3 body = feet(*h);
            bool visible = project(view, body).in_picture();
            if (h->IsDead() && !w.dead) {
                ++t.knockouts;
                ++(team_of(*h) == my_team ? t.knockouts_mine : t.knockouts_theirs);
                w.flight = Flight{now + kFlight, true};
            }
            w.dead = h->IsDead();
            if (w.flight) {
                if (!visible) w.flight->seen = false;
                if (now >= w.flight->until) {
                    if (w.flight->seen) ++t.knockouts_seen;
                    w.flight.reset();
                }
            }
            if (!w.fallen && body.y < kFallLine) {
                w.fallen = true;
                ++t.falls;
                if (visible) ++t.falls_seen;
            }
        }
    }
    t.wins = match.finish().summary.outcome == rumble::MatchOutcome::Victory;
    return t;
}

bool range(const char* s, int& a, int& b) {
    return std::sscanf(s, "%d-%d", &a, &b) == 2 || (std::sscanf(s, "%d", &a) == 1 && (b = a, true));
}

double share(long long part, long long whole) { return whole ? 100.0 * part / whole : 0; }

void print(const char* label, const Tally& t) {
    std::printf("%-10s matches %4d  frames %8lld  opponent in picture %5.1f%%  and clear of the player %5.1f%%  "
                "knock-outs seen %4d/%-4d %5.1f%%  falls seen %4d/%-4d %5.1f%%  "
                "knock-outs per match: player's side %.2f, the others %.2f  victories %.0f%%\n",
                label, t.matches, t.frames, share(t.in_view, t.frames), share(t.in_view_clear, t.frames),
                t.knockouts_seen, t.knockouts, share(t.knockouts_seen, t.knockouts), t.falls_seen, t.falls,
                share(t.falls_seen, t.falls), t.matches ? double(t.knockouts_mine) / t.matches : 0,
                t.matches ? double(t.knockouts_theirs) / t.matches : 0, share(t.wins, t.matches));
}

}  // namespace

int main(int argc, char** argv) {
    int map = 0, l0 = 0, l1 = 0, s0 = 1, s1 = 1;
    bool computer = false, per_level = false;
    float aspect = 16.0f / 9.0f;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "--map" && more) map = std::atoi(argv[++i]);
        else if (a == "--levels" && more && range(argv[++i], l0, l1)) {}
        else if (a == "--seeds" && more && range(argv[++i], s0, s1)) {}
        else if (a == "--computer") computer = true;
        else if (a == "--per-level") per_level = true;
        else if (a == "--aspect" && more) {
            float w = 0, h = 0;
            if (std::sscanf(argv[++i], "%f/%f", &w, &h) != 2 || w <= 0 || h <= 0) return 2;
            aspect = w / h;
        } else {
            std::fprintf(stderr, "usage: fight_view --map M --levels A-B --seeds N-K [--computer] [--aspect W/H] "
                                 "[--per-level]\n");
            return 2;
        }
    }
    Tally all;
    for (int level = l0; level <= l1; ++level) {
        Tally lv;
        for (int seed = s0; seed <= s1; ++seed) {
            try {
                lv.add(watch_match(map, level, static_cast<std::uint64_t>(seed), computer, aspect));
            } catch (const rumble::MatchError& e) {
                std::fprintf(stderr, "map %d level %d seed %d: %s\n", map, level, seed, e.what());
                return 1;
            }
        }
        if (per_level) print(("level " + std::to_string(level)).c_str(), lv);
        all.add(lv);
    }
    print(("map " + std::to_string(map)).c_str(), all);
    return 0;
}
