#include "match/lvl_manager.h"
