#include "arena/check_trigger.h"
namespace rumble { void register_check_trigger(eng::Registry&) {} }
