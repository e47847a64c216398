#pragma once
// OpenGL 3.3 core entry points, linked straight from the system's libGL.
// Only the window's own sources include this.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#ifdef __EMSCRIPTEN__
// The browser's WebGL 2 is OpenGL ES 3.0: its header, and the shaders' ES dialect.
#include <GLES3/gl3.h>
// Desktop query names the benchmark's counters name; with an ES context they
// count nothing (fragment_count_available), so these only let them compile.
#define GL_FRAGMENT_SHADER_INVOCATIONS_ARB 0x82F4
#define GL_SAMPLES_PASSED 0x8914
inline void glGetQueryObjectui64v(GLuint id, GLenum pname, GLuint64* params) {
    GLuint v = 0;
    glGetQueryObjectuiv(id, pname, &v);
    *params = v;
}
#else
#include <GL/glcorearb.h>
#endif
