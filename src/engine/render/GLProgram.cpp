#include "engine/render/GLProgram.h"

#include "engine/core/Log.h"
#include "engine/render/GL.h"

namespace nimbrel {
namespace {

constexpr GLsizei INFO_LOG_SIZE = 2048;

// True when the shader's or program's `status` is set; else logs the driver's log for it as `owner`
// `failure`.
template <class GetParameter, class GetInfoLog>
bool Succeeded(GLuint object, GLenum status, GetParameter getParameter, GetInfoLog getInfoLog,
               std::string_view owner, std::string_view failure) {
    GLint ok = 0;
    getParameter(object, status, &ok);
    if (ok) return true;
    char log[INFO_LOG_SIZE] = {};
    getInfoLog(object, INFO_LOG_SIZE, nullptr, log);
    Log::Error(Str(owner, " ", failure, ": ", log));
    return false;
}

// 0 when the stage does not compile (logged).
GLuint CompileStage(GLenum type, const char* source, std::string_view owner) {
    GLuint stage = glCreateShader(type);
    glShaderSource(stage, 1, &source, nullptr);
    glCompileShader(stage);
    if (Succeeded(stage, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, owner, "does not compile"))
        return stage;
    glDeleteShader(stage);
    return 0;
}

}  // namespace

uint32_t LinkGLProgram(const char* vertexSource, const char* fragmentSource, std::string_view owner) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, owner);
    if (!vs) return 0;
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, owner);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The program keeps what it linked; the stages are not needed either way.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (Succeeded(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, owner, "does not link"))
        return program;
    glDeleteProgram(program);
    return 0;
}

}  // namespace nimbrel
