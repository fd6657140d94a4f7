// The OpenGL entry points of the engine layer. Mesa's libGL exports every core function, so
// the prototypes are declared straight from the Khronos header; a phone build swaps this for
// <GLES3/gl3.h>, which the shaders' GLSL subset already fits. Only src/platform includes it.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
