/*
 * Runs one sequence, started on the first frame, that works through a list of tiles: draw one,
 * warn, wait, switch it off, erase it. The list is a public field and may change during the wait,
 * so the sequence holds handles across it rather than an index.
 */
#include "arena/tile.h"

#include <algorithm>
#include <string>

#include "platform/content/reflect.h"
#include "platform/content/template.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"

using namespace eng;

namespace rumble {

void Tile::start() { start_sequence(TurnOff()); }

void Tile::forget_gone_tiles() {
    std::erase_if(objectsToTurnOff, [](const Ref<Object>& t) { return !t; });
}

Sequence Tile::TurnOff() {
    for (;;) {
        // Must come before the draw: the drawn tile is dereferenced without a check when the
        // warning is placed.
        forget_gone_tiles();
        if (objectsToTurnOff.empty()) co_return;
        int i = eng::random().range(0, static_cast<int>(objectsToTurnOff.size()));
        log_info(std::to_string(i) + "RandomTileNum");
        Ref<Object> tile = objectsToTurnOff[static_cast<std::size_t>(i)];
        Ref<Object> warning;
        if (TileParticle) warning = instantiate(*TileParticle, tile->transform().position(), identity_quat());
        co_await seconds(kWarning);
        // Warning and tile may each have been destroyed during the wait, so both handles are
        // resolved again here.
        if (Object* w = warning.get()) destroy(w);
        if (Object* t = tile.get()) t->set_active(false);
        // By handle, not by place: the list may have changed during the wait.
        auto it = std::find(objectsToTurnOff.begin(), objectsToTurnOff.end(), tile);
        // The tile may already have left the list, and erasing end() is undefined.
        if (it != objectsToTurnOff.end()) objectsToTurnOff.erase(it);
    }
}

void register_tile(Registry& registry) {
    reflect<Tile>(registry, "Tile")
        .field("objectsToTurnOff", &Tile::objectsToTurnOff)
        .field("TileParticle", &Tile::TileParticle);
}

}  // namespace rumble
