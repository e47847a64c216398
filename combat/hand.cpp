#include "combat/hand.h"
