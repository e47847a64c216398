#include "match/game_manager.h"
