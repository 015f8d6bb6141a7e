#pragma once

// The day stores of a storage deflated again at other levels: each store's
// plain bytes are inflated from its blocks and cut into blocks of the
// stores' size again (a day written in one go, as a generated log's days
// are, was cut the same way), then deflated at each level, measuring the
// stored bytes (length fields and version included) and the processor time
// of the deflating alone.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/volumes/AfsEntities.h"
#include "model/storage/Compressed.h"
#include "model/storage/DeflateCompressors.h"
#include "model/storage/Storages.h"
#include "model/storage/Stores.h"

namespace deflate_levels {

struct TLevelFigures {
  int level = 0;
  int64_t stored = 0;  // bytes of all day stores at this level
  double cpu_seconds = 0;
};

inline double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The plain bytes of a day store's blocks (behind its version).
inline std::vector<uint8_t> PlainOfStore(TAfsEntity& entity, TDeflateCompressor& inflater) {
  TAfsStream& stream = *entity.Stream();
  std::vector<uint8_t> file(static_cast<std::size_t>(stream.GetSize()));
  stream.SetPosition(0);
  if (!file.empty()) stream.Read(file.data(), static_cast<int32_t>(file.size()));
  std::vector<uint8_t> plain;
  std::size_t at = TStore::kVersionBytes;
  while (at + 4 <= file.size()) {
    int32_t length;
    std::memcpy(&length, file.data() + at, 4);
    at += 4;
    const int32_t made = inflater.Decompress(file.data() + at, length);
    plain.insert(plain.end(), inflater.GetBuffer(), inflater.GetBuffer() + made);
    at += static_cast<std::size_t>(length);
  }
  return plain;
}

// The plain bytes of every day store of the storage (entities named by a
// day number); `as_stored` gets the bytes the day stores hold now.
inline std::vector<std::vector<uint8_t>> DayStorePlains(TStorage& storage, int64_t& as_stored) {
  as_stored = 0;
  TAfsVolume& volume = *storage.Volume();
  volume.Open();
  std::vector<std::vector<uint8_t>> days;
  TRef<TDeflateCompressor> inflater(new TDeflateCompressor());
  inflater->SetDecompressLimit(TCompressed::kMaxBlockSize);
  TAfsIterator* it = volume.OpenIterator();
  for (it->First(); it->More(); it->Next()) {
    TAfsEntity* entity = it->Current();
    const std::string& name = entity->Name();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    entity->OpenWithMode(kAfsModeRead, kAfsShareRead);
    as_stored += entity->Stream()->GetSize();
    days.push_back(PlainOfStore(*entity, *inflater));
    entity->Close();
  }
  volume.CloseIterator(it);
  volume.Close();
  return days;
}

// The stored bytes and processor time of `compress` (a block's plain bytes
// to its deflated length) over the days cut into the stores' blocks.
template <class Compress>
TLevelFigures DeflateDays(const std::vector<std::vector<uint8_t>>& days, int level,
                          Compress&& compress) {
  TLevelFigures figure{level, 0, 0};
  const double start = ThreadSeconds();
  for (const std::vector<uint8_t>& plain : days) {
    figure.stored += TStore::kVersionBytes;
    for (std::size_t at = 0; at < plain.size(); at += TCompressed::kMaxBlockSize) {
      const std::size_t count =
          std::min<std::size_t>(TCompressed::kMaxBlockSize, plain.size() - at);
      figure.stored += 4 + compress(plain.data() + at, static_cast<int32_t>(count));
    }
  }
  figure.cpu_seconds = ThreadSeconds() - start;
  return figure;
}

// The figures of levels `first` to `last` over the days.
inline std::vector<TLevelFigures> DeflateAtLevels(const std::vector<std::vector<uint8_t>>& days,
                                                  int first, int last) {
  std::vector<TLevelFigures> figures;
  for (int level = first; level <= last; ++level) {
    TRef<TDeflateCompressor> deflater(new TDeflateCompressor(level));
    figures.push_back(DeflateDays(days, level, [&](const uint8_t* data, int32_t count) {
      return deflater->Compress(data, count);
    }));
  }
  return figures;
}

}  // namespace deflate_levels
