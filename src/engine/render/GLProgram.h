#pragma once
// Compiling and linking GLSL ES programs, for every part of the engine that draws with a program of its own.
// Needs a current GL context.
#include <cstdint>
#include <string_view>

namespace nimbrel {

// Compiles both stages and links them into a program; 0 when a stage does not compile or the program does not
// link, with the driver's log in an error line "<owner> does not compile: ..." or "<owner> does not link:
// ...", so the line names who failed (e.g. "Shader :: Build :: Nimbrel/Lit").
uint32_t LinkGLProgram(const char* vertexSource, const char* fragmentSource, std::string_view owner);

}  // namespace nimbrel
