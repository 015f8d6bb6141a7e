/*
 * Reads a small secret file into a buffer that is wiped when cleared or destroyed, and hands out
 * its lines as views. The type, permission and size checks look at the opened descriptor, so they
 * apply to the very file that is then read.
 */
#include "platform/SecretFiles.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

void WipeMemory(void* data, std::size_t size) {
  if (data != nullptr && size > 0) ::explicit_bzero(data, size);
}

void SecretText::Clear() {
  // Wipes the whole buffer, not just length_ bytes, since a refused read leaves its bytes there
  // while length_ is still 0.
  WipeMemory(bytes_.data(), bytes_.size());
  length_ = 0;
}

// For "a\r\nb", 0 gives "a", 1 gives "b" and 2 is empty. The view points into the buffer, so it
// must not outlive the next Clear.
std::string_view SecretText::Line(int number) const {
  std::string_view rest = View();
  for (int i = 0;; ++i) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (i == number) return line;
    if (end == std::string_view::npos) return {};
    rest.remove_prefix(end + 1);
  }
}

SecretFileState ReadSecretFile(const std::string& path, SecretText& text) {
  text.Clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT ? SecretFileState::Missing : SecretFileState::Unreadable;
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    ::close(fd);
    return SecretFileState::Unreadable;
  }
  if (!S_ISREG(status.st_mode) || (status.st_mode & 077) != 0) {
    ::close(fd);
    return SecretFileState::Exposed;
  }
  if (static_cast<std::size_t>(status.st_size) > kMaxSecretFileSize) {
    ::close(fd);
    return SecretFileState::Unreadable;
  }
  // One byte over the limit, so a file that grew after fstat fills 4097 bytes and is refused.
  text.bytes_.assign(kMaxSecretFileSize + 1, '\0');
  std::size_t filled = 0;
  while (filled < text.bytes_.size()) {
    const ssize_t got = ::read(fd, text.bytes_.data() + filled, text.bytes_.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(fd);
  if (filled > kMaxSecretFileSize) {
    text.Clear();
    return SecretFileState::Unreadable;
  }
  text.length_ = filled;
  return SecretFileState::Read;
}

}  // namespace platform
