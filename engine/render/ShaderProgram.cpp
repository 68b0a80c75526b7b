/*
 * Makes a GL program from a pair of stage sources, taking a cached binary when ProgramCache has
 * one and compiling and linking otherwise. A failed compile or link deletes its GL objects before
 * throwing. The program remembers the context it was made in, which decides whether the destructor
 * may delete it, and keeps each uniform location after the first lookup.
 */
#include "engine/render/ShaderProgram.h"

#include <GLES3/gl3.h>

#include <stdexcept>
#include <vector>

#include "engine/render/GlContext.h"
#include "engine/render/ProgramCache.h"

namespace engine {
namespace {

std::string Log(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // At least one zeroed character, so a log of length 0 still reads as an empty string and
    // becomes "no log".
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    std::string log(text.data());
    while (!log.empty() && (log.back() == '\n' || log.back() == '\0')) log.pop_back();
    return log.empty() ? "no log" : log;
}

GLuint Compile(const std::string& name, GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // Read before the shader is deleted, as the log goes with it.
        const std::string log = Log(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("shader \"" + name + "\": the " +
                                 (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " stage does not compile: " + log);
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const ShaderSource& source) : name_(source.name) {
    if (GlContext::Current() == 0) throw std::runtime_error("shader \"" + name_ + "\": no GL context");
    if (const GLuint cached = ProgramCache::Load(source); cached != 0) {
        program_ = cached;
        glContext_ = GlContext::Current();
        fromCache_ = true;
        return;
    }
    const GLuint vertex = Compile(name_, GL_VERTEX_SHADER, source.vertex);
    GLuint fragment = 0;
    try {
        fragment = Compile(name_, GL_FRAGMENT_SHADER, source.fragment);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the vertex shader has to be
        // released here.
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Between attaching and linking, because link settings on a program count only for a link that
    // follows.
    ProgramCache::BeforeLink(program);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go when the program does, so this is right
    // whether or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = Log(program, true);
        glDeleteProgram(program);
        throw std::runtime_error("shader \"" + name_ + "\": does not link: " + log);
    }
    ProgramCache::Store(source, program);
    program_ = program;
    glContext_ = GlContext::Current();
}

ShaderProgram::~ShaderProgram() {
    // Under another context the same number could name an unrelated program, so nothing is deleted
    // there.
    if (program_ != 0 && glContext_ == GlContext::Current()) glDeleteProgram(program_);
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

int ShaderProgram::Uniform(const char* name) const {
    auto found = uniforms_.find(name);
    if (found != uniforms_.end()) return found->second;
    const int location = glGetUniformLocation(program_, name);
    // A -1 is stored as well, so a missing name asks the driver only once.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace engine
