#include "match/completed_panel_co.h"
