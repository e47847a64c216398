#include "combat/hit_controller.h"
