#pragma once

// Names that volumes over the local disk turn into paths. A name comes from
// callers, stored inputs or archives, so a volume checks it before joining it
// to its folder: it must not leave that folder.

#include <string>
#include <string_view>

// True when `name` joined to a folder stays inside it: it does not begin with
// '/' or '\', holds no ".." segment (between either delimiter) and no NUL
// byte. The empty name (the folder itself) stays inside.
bool AfsNameStaysInside(std::string_view name);

// The reason given when a name is refused.
std::string AfsNameOutsideMessage(std::string_view name);
