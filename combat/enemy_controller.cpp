#include "combat/enemy_controller.h"
