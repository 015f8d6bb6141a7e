#pragma once

// The import protocol: how an import reads one input through its storage's
// loader. In order:
//   1. the hit is cleared (once: every read of the input gets the same hit,
//      never cleared between reads, so a format that gives several hits from
//      one record changes only what differs), and the input is opened;
//   2. the loader gives the input's format (none: nothing is read);
//   3. the format is opened;
//   4. while the format has more and the limits allow, the format reads one
//      record; a hit the sink accepts is stored, counted on the input and its
//      bytes added to the input's bytes used;
//   5. a failure of one record (an EAdvanced other than EAfs) goes to the
//      format's RecordException and reading goes on; a file-system failure
//      (EAfs) ends the input;
//   6. the format is closed (when it was opened), and the input closed;
//   7. an input read from its start (a size above 0) whose format gave no
//      hit, and that got no issue, gets one issue naming it: its log is most
//      likely of a layout the loader passes over without a word.
// Opening, each record's read and closing hold a stream input's ReadingLock,
// so that the line of an issue can be read beside the import.
// Any failure that ends the input becomes an issue of the input: a
// file-system failure of style File, others by their kind (TInputIssues).
// The input's read position is left as the format left it, so the next
// import resumes there.
//
// Runs on the import's worker thread; the loader, input, hit and sink belong
// to that import alone. Exceptions raised in a loader library end here.

#include <atomic>
#include <cstdint>

class THit;
class TInput;
class TLoader;

// What the import does with the hits a format gives.
class TImportSink {
 public:
  // True when the import's filters take the hit.
  virtual bool Accepts(THit& hit) = 0;
  // Stores an accepted hit; answers the number of hits stored.
  virtual int32_t AddHit(THit& hit) = 0;

 protected:
  ~TImportSink() = default;
};

struct TImportLimits {
  // Issues the input may gain before reading stops (the setting "Limit");
  // 0 or less: no limit.
  int32_t issue_limit = 5;
  // Reading goes on whatever the issues (the check import).
  bool ignore_issue_limit = false;
  // The most hits this import may store; negative: no limit.
  int64_t work_limit = -1;
  // Set by another thread to stop reading; none: never stopped.
  const std::atomic<bool>* stop = nullptr;
};

struct TImportOutcome {
  uint64_t hits = 0;            // hits stored
  uint64_t read = 0;            // hits the format gave, before the filters
  int64_t bytes = 0;            // bytes of the records that gave them
  bool recognised = false;      // the loader gave a format
  bool limit_reached = false;   // the issue limit stopped reading
  bool stopped = false;         // the stop flag or the work limit stopped reading
  // A failure of the file or the input itself (a File issue, new or as the
  // input had it already) ended the input.
  bool file_failed = false;
};

// Reads `input` through `loader`'s format, handing accepted hits to `sink`.
// Never raises for a failure of the input, its format or the loader: those
// become issues of the input.
TImportOutcome ImportInput(TLoader& loader, TInput& input, THit& hit, TImportSink& sink,
                           const TImportLimits& limits);
