#include "model/loaders/ImportProtocol.h"

#include <exception>
#include <limits>
#include <utility>

#include "foundation/volumes/AfsEntities.h"
#include "model/hits/Hits.h"
#include "model/inputs/Inputs.h"
#include "model/loaders/Formats.h"
#include "model/loaders/Loaders.h"

namespace {

// Makes an issue of the input from a failure that ended it.
void RecordFailure(TInput& input, const std::exception_ptr& failure, TImportOutcome& outcome) {
  try {
    std::rethrow_exception(failure);
  } catch (const EAfs& e) {
    outcome.file_failed = true;
    input.Issues()->Add(e.Reason(), TInputIssueStyle::File, -1, -1);
  } catch (const std::exception& e) {
    input.Issues()->AddException(e);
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

void ReadRecords(TFormat& format, TInput& input, THit& hit, TImportSink& sink,
                 const TImportLimits& limits, int64_t issue_limit, TImportOutcome& outcome) {
  while (format.More() && !MustStop(limits, input, issue_limit, outcome)) {
    try {
      int64_t bytes = 0;
      if (!format.ReadHitCounted(hit, bytes) || !sink.Accepts(hit)) continue;
      const int32_t stored = sink.AddHit(hit);
      outcome.hits += static_cast<uint64_t>(stored);
      outcome.bytes += bytes;
      input.AddHits(static_cast<uint64_t>(stored));
      input.SetUsed(input.GetUsed() + bytes);
    } catch (const EAfs&) {
      throw;
    } catch (const EAdvanced& e) {
      format.RecordException(e);
    }
  }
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
  try {
    input.Open();
    TFormat* format = loader.FormatFor(input);
    outcome.recognised = format != nullptr;
    if (format) {
      format->Open();
      opened = format;
      ReadRecords(*format, input, hit, sink, limits, issue_limit, outcome);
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
  if (opened) close([&] { opened->Close(); });
  close([&] { input.Close(); });
  if (failure) RecordFailure(input, failure, outcome);
  return outcome;
}
