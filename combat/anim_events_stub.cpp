#include "combat/anim_events_stub.h"
