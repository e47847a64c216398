#pragma once
// Tile: a floor that falls away. From its first frame, one standing tile after
// another is drawn at random, marked with a copy of `TileParticle` for
// 4 seconds and then switched off, until none is left. The draw looks only at
// tiles still standing: an empty list ends the sequence before any draw, and a
// tile destroyed meanwhile leaves the list without a turn of its own.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace eng {
class Object;
class Registry;
class Template;
}  // namespace eng

namespace rumble {

class Tile : public eng::Component {
public:
    static constexpr float kWarning = 4;  // seconds a tile shows its warning before it goes

    std::vector<eng::Ref<eng::Object>> objectsToTurnOff;  // tiles still standing
    std::shared_ptr<const eng::Template> TileParticle;    // the warning on the next tile to go

protected:
    void start() override;

private:
    eng::Sequence TurnOff();
    void forget_gone_tiles();
};

void register_tile(eng::Registry& registry);

}  // namespace rumble
