#pragma once

// OpenGL error reporting shared by every drawing source file.

// Text of an OpenGL error code without the "GL_" prefix ("INVALID_ENUM" ...); empty for unknown codes.
const char* GLErrorName(unsigned int error);

// When the CHECK_GL_ERROR setting is on, drains glGetError and writes "GL_<name> - <file>:<line>" per error
// to stderr. While it is off no error is read, so pending errors stay queued in OpenGL.
void CheckGLError(const char* file, int line);

// Shorthand for the call with the calling source position.
#define CHECK_GL() CheckGLError(__FILE__, __LINE__)
