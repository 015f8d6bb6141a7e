#pragma once

// What the analysis engines ask of the owner of the workspace's profiles
// (the profiles module): the shared profiler, lent out and taken back.
//
// Threads: every call comes from the main thread, in an engine's Initialise
// and Finalise while none of its workers runs. The engine begins and ends
// profiling there too; a worker only classifies, and never with a profiler
// that another worker uses (the shared one goes to the first action, every
// further action gets a TProfiler of its own, released the same way).

class TProfiler;

class TProfilerSource {
 public:
  virtual ~TProfilerSource() = default;

  // The shared profiler, made on first use; every call adds one user. It
  // stays alive until the matching ReleaseProfiler.
  virtual TProfiler* AcquireProfiler() = 0;
  // For the shared profiler: one user less, freed when none is left. Any
  // other profiler is freed at once: the caller hands over its one
  // reference. Nothing for none.
  virtual void ReleaseProfiler(TProfiler* profiler) = 0;
};
