#pragma once

#include <string>

namespace platform {

// The system's text for an errno value.
std::string ErrorText(int code);

// The errno value of the calling thread.
int LastError();

// "%d: %s" with the last error's number and text.
std::string LastErrorText();

// The errno value of the calling thread, which is then reset to 0.
int TakeLastError();

}  // namespace platform
