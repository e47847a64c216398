#include "economy/player_sel_manager.h"
