#pragma once

// Inputs read as one byte stream, which remember the offset up to which they
// were imported.
//
// Stored form, after TInput's: "Index" int64, "Count" int64, "Used" int64
// ("Used" read only when present, so older files load with 0), then, only
// while the resume headers are known, "ResumeFields" and "ResumeDate"
// strings (an input stored without them resumes by reading its log again
// from its header on), then, only while there is one, "ResumeState" binary
// (at most kMaxResumeState bytes; an input stored without it has none).
//
// Threads: an import reads the input on its worker; the input's stream is
// shared with a reader of an issue's line only under ReadingLock.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/inputs/Inputs.h"
#include "model/inputs/ReadingTurns.h"

class TAdvAccessStream;

class TStreamInput : public TInput {
  ADV_CLASS(TStreamInput, TInput)

  // The offset up to which the input has been imported.
  int64_t Index() const { return index_; }
  void SetIndex(int64_t index) { index_ = index; }
  // The stream's size when last opened (or listed).
  int64_t Count() const { return count_; }
  void SetCount(int64_t count) { count_ = count; }

  int64_t GetUsed() const override { return used_; }
  // Runs per hit: a plain store.
  void SetUsed(int64_t bytes) override { used_ = bytes; }
  // Takes the stream's size as Count; a stream now shorter than Index (the
  // log was replaced) is read again from 0. A stream that cannot tell its
  // size (negative) leaves both as they are.
  void Open() override;
  // Index and Used back to 0 as well.
  void Reset() override;
  // Index := Count.
  void Commit() override;
  // Moves the stream to Index.
  void Resume() override;
  int64_t GetPosition() const override { return index_; }
  int64_t GetSize() const override { return count_; }
  // Index / Count; 0 when Count is 0.
  double GetProgress() const override;

  // Reads up to `count` bytes, no more than the stream has left, and puts the
  // stream back where it was (the whole 64-bit position). Answers the bytes
  // read.
  int32_t ReadHead(void* buffer, int32_t count);
  virtual bool HasMore() const { return index_ < count_; }
  // The stream the input is read through; borrowed, valid while the input is
  // open. Raises "Stream not assigned." (method "Stream") in the base.
  virtual TAdvAccessStream* GetStream();

  // Taken by an import for each step that opens, reads or closes the input,
  // and by whoever reads the input's stream beside a running import (an
  // issue's line, TInputIssue::GetText): the stream's position is the
  // import's between two steps.
  TReadingTurn& ReadingLock() const { return reading_lock_; }
  // An import has the input open; read and set under ReadingLock.
  bool OpenForImport() const { return open_for_import_; }
  void SetOpenForImport(bool open) { open_for_import_ = open; }

  // The last "#Fields:" and "#Date:" lines a self-describing log holds
  // between its header at the top and Index (each empty when it holds
  // none), so that an import resumes at Index without reading the log again
  // up to it; a log whose own header lines name its columns keeps its last
  // such line as the fields. Unknown for an input stored before they were
  // kept, and once Index moves past lines no import read (Reset, Commit, a
  // replaced log).
  bool ResumeHeadersKnown() const { return resume_headers_known_; }
  const std::string& ResumeFields() const { return resume_fields_; }
  const std::string& ResumeDate() const { return resume_date_; }
  // Known from here on, with these lines (empty: none).
  void SetResumeHeaders(std::string_view fields, std::string_view date);
  // The reader has just read one of them; known stays as it is.
  void SetResumeFields(std::string_view line) { resume_fields_.assign(line); }
  void SetResumeDate(std::string_view line) { resume_date_.assign(line); }
  void ForgetResumeHeaders();

  // What the input's format carries over the lines up to Index besides the
  // headers (open connections, say), in the format's own encoding, so that a
  // later run goes on as one import would: kept with the input because the
  // loader's formats do not outlive the program. Empty when none; dropped
  // whenever Index moves past lines no import read (Reset, Commit, a
  // replaced log). A state longer than kMaxResumeState is not kept.
  static constexpr int32_t kMaxResumeState = 4 << 20;
  const std::string& ResumeState() const { return resume_state_; }
  void SetResumeState(std::string_view state);

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  int64_t index_ = 0;
  int64_t count_ = 0;
  int64_t used_ = 0;
  mutable TReadingTurn reading_lock_;
  bool open_for_import_ = false;
  bool resume_headers_known_ = false;
  std::string resume_fields_;
  std::string resume_date_;
  std::string resume_state_;
};

class TStreamInputs : public TInputs {
  ADV_CLASS(TStreamInputs, TInputs)
};
