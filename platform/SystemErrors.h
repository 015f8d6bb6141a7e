#pragma once

#include <string>

namespace platform {

// The system's text for an errno value. The messages of failed system calls
// are built from it by SystemErrorText (foundation/streams/AdvFiles.h).
std::string ErrorText(int code);

// The errno value of the calling thread, which is then reset to 0.
int TakeLastError();

}  // namespace platform
