// Building a GL program from vertex and fragment shader text, with the
// driver's message in `error` when a stage does not compile or link.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace morva {

// The linked program, or 0 with `error` naming `what` and the driver's log.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const char* what, std::string& error);

// Lets the driver free its compiler's working data (a few MB in a software
// driver) if a program was linked since the last call. Called once a frame,
// so several programs made in the same frame share one start of the compiler.
void ReleaseShaderCompilerAfterLinks();

}  // namespace morva
