/*
 * Compiles a vertex and a fragment shader, links them and keeps the program's name in `_id`, where
 * 0 stands for no program. Build works on local names and stores one in `_id` only after a
 * successful link, so its early returns leave the object empty. A program already held is deleted
 * through Reset, which the destructor, move assignment and Build share.
 */
#include "app/window/GlProgram.h"

#include <GL/glcorearb.h>

#include <type_traits>
#include <utility>
#include <vector>

namespace blush {

static_assert(std::is_same_v<GLuint, std::uint32_t>, "GL names are kept as 32-bit unsigned");

namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating zero in the length and reports 0 without a log, so one zeroed
    // character is kept even then and the text ends properly.
    std::vector<GLchar> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<GLchar> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    if (shader == 0) {
        error = "the driver made no shader object";
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    Reset();
}

GlProgram::GlProgram(GlProgram&& other) noexcept : _id(std::exchange(other._id, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        // The program held so far is deleted before the other's name is taken; leaving 0 behind
        // keeps the moved-from object from deleting it too.
        Reset();
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    // The old program goes first, so a failed rebuild leaves none rather than the previous one.
    Reset();
    std::string stageError;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, stageError);
    if (vertex == 0) {
        error = "the " + std::string(name) + " vertex shader does not compile: " + stageError;
        return false;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, stageError);
    if (fragment == 0) {
        glDeleteShader(vertex);
        error = "the " + std::string(name) + " fragment shader does not compile: " + stageError;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only flagged for deletion here; GL frees them together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "the " + std::string(name) + " program does not link: " + ProgramLog(program);
        glDeleteProgram(program);
        return false;
    }
    _id = program;
    return true;
}

void GlProgram::Use() const {
    glUseProgram(_id);
}

int GlProgram::Uniform(const char* name) const {
    // GL gives -1 for unknown names too, and glUniform calls ignore that location.
    return _id == 0 ? -1 : glGetUniformLocation(_id, name);
}

void GlProgram::Reset() {
    if (_id != 0)
        glDeleteProgram(_id);
    _id = 0;
}

}  // namespace blush
