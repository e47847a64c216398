#include "combat/camera_orbit.h"
