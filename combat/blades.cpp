#include "combat/blades.h"
