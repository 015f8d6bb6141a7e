/*
 * Asks libmagic for the type of a byte buffer, and answers one fixed type whenever the library
 * gives nothing usable.
 */
#include "platform/MimeSniffers.h"

#include <magic.h>

namespace platform {

namespace {

constexpr char kUnknownMimeType[] = "application/octet-stream";

}  // namespace

MimeSniffer::MimeSniffer() {
  magic_t cookie = magic_open(MAGIC_MIME_TYPE | MAGIC_ERROR);
  if (cookie == nullptr) return;
  if (magic_load(cookie, nullptr) != 0) {
    magic_close(cookie);
    return;
  }
  // Kept only after the load succeeds, so a non-null handle means a loaded database for TypeOf and
  // the destructor.
  cookie_ = cookie;
}

MimeSniffer::~MimeSniffer() {
  if (cookie_ != nullptr) magic_close(static_cast<magic_t>(cookie_));
}

std::string MimeSniffer::TypeOf(const void* data, std::size_t size) {
  if (cookie_ == nullptr) return kUnknownMimeType;
  const char* type = magic_buffer(static_cast<magic_t>(cookie_), data, size);
  if (type == nullptr || *type == '\0') return kUnknownMimeType;
  return type;
}

}  // namespace platform
