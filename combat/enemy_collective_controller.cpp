#include "combat/enemy_collective_controller.h"
