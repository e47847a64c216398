#include "match/game_manager.h"

namespace rumble {
eng::Ref<GameManager> GameManager::Instance;
}  // namespace rumble
