#include "combat/lookatcamera.h"
