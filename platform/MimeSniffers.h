#pragma once

// The content type of bytes, told by their contents alone (the system's
// "magic" database through libmagic): "image/gif", "text/html",
// "application/octet-stream" and so on. The names are the database's: a JPEG
// image is "image/jpeg", plain text "text/plain".
//
// Threads: one sniffer is used by one thread at a time; make one per worker.

#include <cstddef>
#include <string>

namespace platform {

class MimeSniffer {
 public:
  // Opens the database; a database that cannot be loaded leaves the sniffer
  // answering "application/octet-stream".
  MimeSniffer();
  ~MimeSniffer();
  MimeSniffer(const MimeSniffer&) = delete;
  MimeSniffer& operator=(const MimeSniffer&) = delete;

  // "type/subtype" of the bytes; "application/octet-stream" when the
  // database cannot tell, "application/x-empty" for no bytes.
  std::string TypeOf(const void* data, std::size_t size);

 private:
  void* cookie_ = nullptr;  // the libmagic handle
};

}  // namespace platform
