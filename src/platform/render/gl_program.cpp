/*
 * Compiles a vertex and a fragment body behind one shared header and links them into a program
 * that GlProgram owns. Build stops at the first failure, reports the stage and GL's log, and
 * releases the shaders made so far. A GL context must be current for Build and when a built
 * program is destroyed.
 */
#include "platform/render/gl_program.h"

#include <algorithm>
#include <string>
#include <vector>

namespace gf {
namespace {

constexpr const char* kHeader =
    "#version 330 core\n"
    "precision highp float;\n"
    "precision highp int;\n";

GLuint Compile(GLenum stage, const char* body, std::string& log) {
    const GLuint shader = glCreateShader(stage);
    // GL joins the strings in order, which puts #version first as GLSL demands; a body must not
    // bring its own.
    const char* sources[2] = {kHeader, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so text.data() is a valid empty string even when GL reports no
        // log.
        std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        log = text.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody,
                      std::string& error) {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, log);
    if (!vs) return error = std::string(name) + " vertex shader: " + log, false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, log);
    if (!fs) {
        glDeleteShader(vs);
        return error = std::string(name) + " fragment shader: " + log, false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetProgramInfoLog(id_, sizeof text, nullptr, text);
        error = std::string(name) + " link: " + text;
        glDeleteProgram(id_);
        // Back to zero so that the destructor does not delete the program again.
        id_ = 0;
        return false;
    }
    return true;
}

}  // namespace gf
