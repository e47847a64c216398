#include "combat/redirector.h"
