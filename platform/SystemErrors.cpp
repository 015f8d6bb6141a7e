#include "platform/SystemErrors.h"

#include <cerrno>
#include <cstring>

namespace platform {

std::string ErrorText(int code) {
  char buffer[256];
  // The GNU strerror_r may return a static text instead of filling the buffer.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  return text ? std::string(text) : std::string();
}

int LastError() { return errno; }

int TakeLastError() {
  const int code = errno;
  errno = 0;
  return code;
}

std::string LastErrorText() {
  const int code = errno;
  return std::to_string(code) + ": " + ErrorText(code);
}

}  // namespace platform
