// Compiling and linking the renderer's GLSL programs. Sources are written once for GLSL 3.30
// core and GLSL ES 3.00 alike: the version line and the precision statements are prepended here.
#pragma once

#include <string>

#include "platform/render/gl_api.h"

namespace gf {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// False with `error` naming the program and the compiler's message.
    bool Build(const char* name, const char* vertexBody, const char* fragmentBody,
               std::string& error);
    GLuint id() const { return id_; }
    GLint Uniform(const char* uniformName) const { return glGetUniformLocation(id_, uniformName); }

private:
    GLuint id_ = 0;
};

}  // namespace gf
