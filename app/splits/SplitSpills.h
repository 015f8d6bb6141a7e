#pragma once

// The spill file of a split: when the hits held back for outputs that are
// not open reach their bound, the packed hits of the output holding the
// most move here as one chunk, and come back whole when that output is
// written. So an output is opened once for all of its hits rather than once
// per batch, and memory stays within the bound however many hits a split
// holds back.
//
// The file lies in the output folder (the outputs take that room anyway)
// and has no name: it is removed as soon as it is made, and its space goes
// with the spill.
//
// Threads: the split's worker alone.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/objects/AdvObjects.h"

class TAdvFile;

class TSplitSpill {
 public:
  struct TChunk {
    int64_t offset = 0;
    int64_t size = 0;
  };

  // `folder` ends with "/"; nothing is made before the first Append.
  explicit TSplitSpill(std::string folder);
  ~TSplitSpill();
  TSplitSpill(const TSplitSpill&) = delete;
  TSplitSpill& operator=(const TSplitSpill&) = delete;

  // Appends the bytes at the file's end; answers where they lie.
  TChunk Append(const std::vector<uint8_t>& bytes);
  // The chunk's bytes into `bytes` (resized to them).
  void Read(const TChunk& chunk, std::vector<uint8_t>& bytes);

 private:
  std::string folder_;
  TRef<TAdvFile> file_;
  int64_t end_ = 0;
};
