#pragma once

#include <string>

// Names that come from files or the user and become part of a path (levels, spaces used as folders,
// archetypes, regions) must stay inside their folder: not empty, not absolute, no ".." component, no
// backslash and no control character. Subfolders with "/" are fine.
bool IsSafeName(const std::string& name);
// IsSafeName, reporting a refused name on stderr as "Refused <what> name: "<name>"".
bool CheckSafeName(const std::string& name, const char* what);
// A name that becomes one file or folder name of its own (a level, a space, an archetype): CheckSafeName, and
// neither "/", ":" nor "..", and not ".". A refused name is reported on stderr as CheckSafeName does.
bool IsPlainName(const std::string& name);
bool CheckPlainName(const std::string& name, const char* what);
