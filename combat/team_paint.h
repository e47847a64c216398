#pragma once
// TeamPaint: how a fighter shows its side. Its shirt (the parts it lists)
// and a disc on the floor under its feet wear its team's colour, read from
// its controller's team number every frame, so a neutral fighter won over
// changes at once; a neutral fighter is grey all over (its character's
// colour comes back when it joins a team). The player's fighter (`me`) has a
// wide white ring round its disc: which one is me, at a glance, in a crowd.
//
// The disc and the ring are shapes the window draws and nothing else reads:
// they have no body, and headless runs only move them. While the fighter is
// knocked out they stay on the floor under its flying body; once it has
// dropped below that floor they are hidden.
#include <vector>

#include "platform/content/codecs.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Object;
class Registry;
class Renderer;
}  // namespace eng

namespace rumble {

class CharController;
class HitController;
class Paint;

class TeamPaint : public eng::Component {
public:
    std::vector<eng::Color> colours;            // by team number: 0 neutral, 1 the player's team, 2 and up
    std::vector<eng::Ref<eng::Object>> shirt;   // parts wearing the team's colour (each with a Paint)
    bool me = false;                            // the player's fighter: the ring round the disc
    eng::Color ring_colour{1, 1, 1, 1};
    float disc_radius = 0.34f;
    float ring_radius = 0.55f;

    // The colour of a team number (the last one for numbers past the list,
    // the neutral one below 1).
    eng::Color colour_of(int team) const;
    int shown_team() const { return shown_; }

protected:
    void awake() override;
    void late_update() override;

private:
    friend void register_team_paint(eng::Registry& registry);
    void wear(int team);

    eng::Ref<CharController> controller_;
    eng::Ref<HitController> hit_;
    eng::Ref<Paint> character_paint_;  // the fighter's own colour, on its root
    eng::Color character_colour_{};
    eng::Ref<eng::Object> marker_;     // under the feet: the disc, and the ring below it
    eng::Ref<eng::Renderer> disc_;
    int shown_ = -1;
    float ground_ = 0;  // the height of the feet when the fighter last stood
};

void register_team_paint(eng::Registry& registry);

}  // namespace rumble
