#pragma once
namespace eng {
class Registry;
}

namespace rumble {
// The arena props content names: the fall trigger "CheckTrigger"; the pool
// "Zed_ObjectPooler" and its "Zed_ObjectPooler.Pool", the cannon "Ballpooling",
// "BallPool", the falling floor "Tile" and its flashing warning "Blink"; the
// decorations "Helicopter", "Rotate", "Spin", "PlayerSquid" and
// "ParticlesAutoDestroy".
void register_arena_types(eng::Registry& registry);
}  // namespace rumble
