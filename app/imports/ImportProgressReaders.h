#pragma once

// What a running import shows while its worker reads: the part of the bytes
// read, the hits taken, how many inputs were begun and whether the issue
// limit stopped one. The window reads it at every tick of the import, so it
// reads only what the check engine publishes for that (its atomic counters)
// and never walks the storage's inputs, which belong to the worker until
// the run ends.
//
// Threads: Start on the main thread while the engine is idle; Read on the
// main thread while the engine's worker runs.

#include <cstdint>
#include <string>

class TCheckEngine;

struct TImportProgress {
  double fraction = 0;        // bytes read of the bytes to read, 0..1
  uint64_t hits = 0;          // hits taken so far
  int32_t inputs_begun = 0;   // inputs the worker has taken up
  int32_t inputs = 0;         // inputs of the run, as Start was told
  bool limit_reached = false;  // the issue limit stopped an input
};

class TImportProgressReader {
 public:
  explicit TImportProgressReader(const TCheckEngine& engine) : engine_(engine) {}

  // Before the run: how many inputs it reads.
  void Start(int32_t inputs) { inputs_ = inputs; }
  TImportProgress Read() const;

  // "Reading input 2 of 5: 1,234 hits (42%)"; "Reading: 0 hits (0%)" before
  // the inputs are known.
  static std::string Caption(const TImportProgress& progress);

 private:
  const TCheckEngine& engine_;
  int32_t inputs_ = 0;
};
