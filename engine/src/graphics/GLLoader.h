#pragma once

#include <string>

// Loads the OpenGL entry points for the context current on this thread; false, with the reason, when they
// did not load. The one place outside the draw code that talks to the loader library.
bool LoadOpenGL(std::string& error);
