#include "combat/match_stats.h"
