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

int TakeLastError() {
  const int code = errno;
  errno = 0;
  return code;
}

}  // namespace platform
