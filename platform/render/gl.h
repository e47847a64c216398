#pragma once
// OpenGL 3.3 core entry points, linked straight from the system's libGL.
// Only the window's own sources include this.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
