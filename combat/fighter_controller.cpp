#include "combat/fighter_controller.h"
