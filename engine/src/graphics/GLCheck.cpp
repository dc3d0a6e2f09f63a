#include "GLCheck.h"

#include "Config.h"

#include <GL/glew.h>
#include <iostream>

const char* GLErrorName(unsigned int error)
{
    switch (error)
    {
    case GL_INVALID_ENUM:
        return "INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "INVALID_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "INVALID_FRAMEBUFFER_OPERATION";
    default:
        return "";
    }
}

void CheckGLError(const char* file, int line)
{
    if (!CHECK_GL_ERROR)
        return;
    // Without a current context some drivers report an error on every call; the bound keeps this finite.
    for (int i = 0; i < 64; ++i)
    {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            return;
        std::cerr << "GL_" << GLErrorName(error) << " - " << file << ":" << line << std::endl;
    }
}
