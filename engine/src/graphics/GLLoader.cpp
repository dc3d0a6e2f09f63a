#include "graphics/GLLoader.h"

#include <GL/glew.h>

bool LoadOpenGL(std::string& error)
{
    glewExperimental = GL_TRUE;
    const GLenum result = glewInit();
    // Under EGL GLEW answers "no GLX display" although every entry point loaded.
    if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY)
    {
        error = reinterpret_cast<const char*>(glewGetErrorString(result));
        return false;
    }
    // glewInit leaves GL_INVALID_ENUM behind on core contexts; it is no error of ours. Bounded, since some
    // drivers report an error on every call.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
    return true;
}
