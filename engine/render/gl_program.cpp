/*
 * Compiles two shader stages and links them into a program, deleting whatever was made so far when
 * a step fails. Each link also sets a flag, which ReleaseShaderCompilerAfterLinks reads and clears
 * so that the driver's compiler is released only after it has been used.
 */
#include "engine/render/gl_program.h"

namespace morva {

namespace {

bool linkedSinceRelease = false;

GLuint CompileStage(GLenum kind, const char* source, const char* what, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(what) + " shader does not compile: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const char* what, std::string& error) {
    GLuint v = CompileStage(GL_VERTEX_SHADER, vertexSource, what, error);
    if (!v) return 0;
    GLuint f = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, what, error);
    if (!f) {
        // The vertex stage already compiled and no program owns it yet, so it has to be deleted
        // here.
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Set before the link result is known, because a failed link has put the compiler to work too.
    linkedSinceRelease = true;
    // The program keeps what it needs; detached, the stages' text and compiled
    // form are freed now instead of living as long as the program.
    glDetachShader(p, v);
    glDetachShader(p, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        // The log buffer starts zeroed and holds at most 2047 characters of the driver's message;
        // longer ones are cut.
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string(what) + " shaders do not link: " + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void ReleaseShaderCompilerAfterLinks() {
    if (!linkedSinceRelease) return;
    linkedSinceRelease = false;
    glReleaseShaderCompiler();
}

}  // namespace morva
