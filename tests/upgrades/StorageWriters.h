#pragma once

// A test-only writer of the older storages, built from their layouts: hit
// records of version 4.0 and of the first generation, day stores (version
// word and zlib blocks), the XML header, "_Folders", and the paged
// container that holds them (written through the container class, which is
// not what these fixtures test).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace upgrade_writers {

struct THit40 {
  uint8_t protocol = 1;
  double date_time = 0;
  std::string source, destination;
  uint32_t source_address = 0, destination_address = 0;
  uint16_t source_port = 0, destination_port = 0;
  std::string resource, query, agent, referrer, category;
  uint32_t bytes_in = 0, bytes_out = 0, duration = 0;
  uint8_t status = 0;
  int64_t content_offset = -1;
};
std::string Hit40Bytes(const THit40& hit);

struct THitGen1 {
  uint8_t protocol = 1;
  double date_time = 0;
  std::string source, destination;
  uint32_t source_address = 0, destination_address = 0;
  uint16_t destination_port = 0;
  std::string resource, query, agent, category;
  uint32_t first_bytes = 0, second_bytes = 0, duration = 0;
  uint8_t status = 0;
};
std::string HitGen1Bytes(const THitGen1& hit);

// One block: its int32 length and the zlib stream of `plain`.
std::string ZlibBlock(const std::string& plain);
// A day store: the version word, then `plain` in blocks of `block` bytes.
std::string DayStoreBytes(int32_t version, const std::string& plain, std::size_t block = 65536);

// The header of a storage: its XML root object "TStorage".
std::string StorageHeader(int32_t version, const std::string& product, const std::string& loader);

// "_Periods" as the tagged list of the given days (sizes 0, no issues).
std::string PeriodsBytes(const std::vector<int32_t>& days);

struct TFolderFiles {
  std::string location;
  std::vector<std::pair<std::string, int32_t>> files;  // path, hits
};
// "_Folders" by its grammar, with skipped objects holding nested values.
std::string FoldersBytes(const std::vector<TFolderFiles>& folders);

// A paged container at `path` (1 KB pages) holding the files.
void WriteContainer(const std::string& path, const std::map<std::string, std::string>& files);

}  // namespace upgrade_writers
