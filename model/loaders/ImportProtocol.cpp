#include "model/loaders/ImportProtocol.h"

#include <exception>
#include <limits>
#include <utility>

#include "foundation/volumes/AfsEntities.h"
#include "model/hits/Hits.h"
#include "model/inputs/Inputs.h"
#include "model/inputs/Issues.h"
#include "model/inputs/StreamInputs.h"
#include "model/loaders/Formats.h"
#include "model/loaders/Loaders.h"

namespace {

// Makes an issue of the input from a failure that ended it. A failure of the
// file or of the input itself (an issue of style File) is one the caller must
// hear of even when the issue it made is not new: a failure repeated as it
// was at the last import is not added again.
void RecordFailure(TInput& input, const std::exception_ptr& failure, TImportOutcome& outcome) {
  try {
    std::rethrow_exception(failure);
  } catch (const EAfs& e) {
    outcome.file_failed = true;
    input.Issues()->AddFileFailure(e);
  } catch (const std::exception& e) {
    TInputIssues& issues = *input.Issues();
    issues.AddException(e);
    if (issues.GetInputIssue(issues.Count() - 1)->Style() == TInputIssueStyle::File) {
      outcome.file_failed = true;
    }
  } catch (...) {
    input.Issues()->Add("Unknown failure", TInputIssueStyle::Unknown, -1, -1);
  }
}

// Why reading must stop before the next record, if it must.
bool MustStop(const TImportLimits& limits, const TInput& input, int64_t issue_limit,
              TImportOutcome& outcome) {
  if (limits.stop && limits.stop->load(std::memory_order_relaxed)) return outcome.stopped = true;
  if (limits.work_limit >= 0 && outcome.hits >= static_cast<uint64_t>(limits.work_limit))
    return outcome.stopped = true;
  if (!limits.ignore_issue_limit && input.GetIssueCount() >= issue_limit)
    return outcome.limit_reached = true;
  return false;
}

// The input's reading turn, shared with a reader of an issue's line; none
// for an input that is not a stream input. Looked up once an import, not
// once a record.
TReadingTurn* ReadingLockOf(TInput& input) {
  auto* stream_input = AdvCast<TStreamInput>(&input);
  return stream_input ? &stream_input->ReadingLock() : nullptr;
}

// One step of the import in the input's reading turn (if any), from here to
// End or the scope's end; inline, as every record's read is one.
class TImportReadingStep {
 public:
  explicit TImportReadingStep(TReadingTurn* reading) : reading_(reading) {
    if (reading_) reading_->BeginImportStep();
  }
  ~TImportReadingStep() { End(); }
  TImportReadingStep(const TImportReadingStep&) = delete;
  TImportReadingStep& operator=(const TImportReadingStep&) = delete;

  void End() {
    if (reading_) std::exchange(reading_, nullptr)->EndImportStep();
  }

 private:
  TReadingTurn* reading_;
};

void SetOpenForImport(TInput& input, bool open) {
  if (auto* stream_input = AdvCast<TStreamInput>(&input)) stream_input->SetOpenForImport(open);
}

// Each record is read under the input's reading turn; the hit is handed to
// the sink outside it.
void ReadRecords(TFormat& format, TInput& input, TReadingTurn* reading, THit& hit,
                 TImportSink& sink, const TImportLimits& limits, int64_t issue_limit,
                 TImportOutcome& outcome) {
  for (;;) {
    int64_t bytes = 0;
    {
      TImportReadingStep step(reading);
      if (!format.More() || MustStop(limits, input, issue_limit, outcome)) return;
      try {
        if (!format.ReadHitCounted(hit, bytes)) continue;
      } catch (const EAfs&) {
        throw;
      } catch (const EAdvanced& e) {
        format.RecordException(e);
        continue;
      }
    }
    ++outcome.read;
    try {
      if (!sink.Accepts(hit)) continue;
      const int32_t stored = sink.AddHit(hit);
      outcome.hits += static_cast<uint64_t>(stored);
      outcome.bytes += bytes;
      input.AddHits(static_cast<uint64_t>(stored));
      input.SetUsed(input.GetUsed() + bytes);
    } catch (const EAfs&) {
      throw;
    } catch (const EAdvanced& e) {
      TImportReadingStep step(reading);
      format.RecordException(e);
    }
  }
}

// An input read from its start that gave no hit and no issue is most likely
// a log of another layout, which the formats pass over line by line: the
// user hears of it.
void ReportNothingFound(TInput& input, int64_t issues_at_start, const TImportOutcome& outcome,
                        bool read_from_start) {
  if (!read_from_start || outcome.read > 0 || outcome.stopped) return;
  if (input.GetIssueCount() != issues_at_start) return;
  input.Issues()->Add("No hits were found in " + input.Location() +
                          "; it may not be a log of this loader's format.",
                      TInputIssueStyle::Format, -1, -1);
}

}  // namespace

TImportOutcome ImportInput(TLoader& loader, TInput& input, THit& hit, TImportSink& sink,
                           const TImportLimits& limits) {
  TImportOutcome outcome;
  const int64_t issues_at_start = input.GetIssueCount();
  const int64_t issue_limit = limits.issue_limit > 0 ? issues_at_start + limits.issue_limit
                                                     : std::numeric_limits<int64_t>::max();
  hit.Clear();
  std::exception_ptr failure;
  TFormat* opened = nullptr;
  bool read_from_start = false;
  TReadingTurn* reading = ReadingLockOf(input);
  try {
    TImportReadingStep step(reading);
    input.Open();
    SetOpenForImport(input, true);
    read_from_start = input.GetPosition() == 0 && input.GetSize() > 0;
    TFormat* format = loader.FormatFor(input);
    outcome.recognised = format != nullptr;
    if (format) {
      format->Open();
      opened = format;
      step.End();
      ReadRecords(*format, input, reading, hit, sink, limits, issue_limit, outcome);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Closing runs whatever happened; a failure there is recorded after the
  // one that ended the reading.
  auto close = [&](auto&& step) {
    try {
      step();
    } catch (...) {
      if (failure) RecordFailure(input, std::exchange(failure, std::current_exception()), outcome);
      else failure = std::current_exception();
    }
  };
  {
    TImportReadingStep step(reading);
    SetOpenForImport(input, false);
    if (opened) close([&] { opened->Close(); });
    close([&] { input.Close(); });
  }
  if (failure) {
    RecordFailure(input, failure, outcome);
  } else {
    ReportNothingFound(input, issues_at_start, outcome, read_from_start);
  }
  return outcome;
}
