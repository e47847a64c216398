#include "match/ui_manager.h"
