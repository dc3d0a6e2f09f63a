#pragma once

// OpenGL error reporting shared by every drawing source file.

// Whether CheckGLError queries OpenGL at all. The configuration reader points the CHECK_GL_ERROR key here;
// while it is false no error is read, so pending errors stay queued in OpenGL.
extern bool gCheckGLError;

// Text of an OpenGL error code without the "GL_" prefix ("INVALID_ENUM" ...); empty for unknown codes.
const char* GLErrorName(unsigned int error);

// When gCheckGLError is set, drains glGetError and writes "GL_<name> - <file>:<line>" per error to stderr.
void CheckGLError(const char* file, int line);

#define CHECK_GL_ERROR() CheckGLError(__FILE__, __LINE__)
