#pragma once

// Import issues: what went wrong while an input was read. An input issue
// keeps the byte range of the offending line so that the line can be shown
// again.
//
// Stored form: TIssue "Message" string; TInputIssue adds "Style" enumerated,
// "First" int64, "Last" int64.

#include <cstdint>
#include <exception>
#include <string>
#include <vector>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "foundation/persistence/AdvPersistents.h"

class TStreamInput;

class TIssue : public TAdvPersistent {
  ADV_CLASS(TIssue, TAdvPersistent)

  const std::string& Message() const { return message_; }
  void SetMessage(std::string_view message) { message_.assign(message); }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  std::string message_;
};

class TIssues : public TAdvList {
  ADV_CLASS(TIssues, TAdvList)

  const TAdvClassInfo& ItemClass() const override { return TIssue::ClassInfo(); }
  TIssue* GetIssue(int32_t index) const { return static_cast<TIssue*>(GetObject(index)); }

  // By message, ignoring case.
  static int32_t CompareByMessage(const TAdvObject* a, const TAdvObject* b);
  // Appends clones of every issue of `issues`.
  void AddAll(const TIssues& issues);
  void SortByMessage();

  // An issue stored as nil is left out (and counted for the file's warning,
  // EmptyPlaces.h), also when the load fails part way.
  void Load(TAdvFiler& filer) override;
};

// What kind of failure an input issue records.
enum class TInputIssueStyle : uint8_t {
  Unknown = 0,  // any other failure
  Date = 1,     // a date or time that cannot be converted
  Format = 2,   // a loader's or a conversion error
  File = 3,     // an input's or file's error
};

// "Unknown", "Date", "Format" or "File".
std::string_view InputIssueStyleCaption(TInputIssueStyle style);

// The most bytes GetText shows of one line: the line reader's own limit.
inline constexpr int64_t kIssueLineLimit = 65536;

class TInputIssue : public TIssue {
  ADV_CLASS(TInputIssue, TIssue)

  TInputIssueStyle Style() const { return style_; }
  void SetStyle(TInputIssueStyle style) { style_ = style; }
  // The line's first byte and the position after it in the input's stream;
  // -1 when there is no range.
  int64_t First() const { return first_; }
  int64_t Last() const { return last_; }
  void SetRange(int64_t first, int64_t last) {
    first_ = first;
    last_ = last;
  }

  // The offending line, read through the input's own stream (so decompressed,
  // archive and remote inputs show their text), at most kIssueLineLimit bytes
  // and never past the stream's end; empty without a range. The input is
  // opened for the read and closed again; while an import has it open, the
  // line is read between two of the import's steps and the stream put back
  // where the import left it (the input's ReadingLock).
  void GetText(TStreamInput& input, std::string& text) const;
  // The lines of several issues of one input, as GetText reads each, from
  // one opening of the input and in the order of their offsets, so that a
  // compressed input is inflated once and not from its start per issue.
  // texts[k] is issues[k]'s line (empty without a range). A failed read
  // raises; the lines read before it stay in `texts`.
  static void GetTexts(TStreamInput& input, const std::vector<const TInputIssue*>& issues,
                       std::vector<std::string>& texts);

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  TInputIssueStyle style_ = TInputIssueStyle::Unknown;
  int64_t first_ = -1;
  int64_t last_ = -1;
};

class TInputIssues : public TIssues {
  ADV_CLASS(TInputIssues, TIssues)

  const TAdvClassInfo& ItemClass() const override { return TInputIssue::ClassInfo(); }
  TInputIssue* GetInputIssue(int32_t index) const {
    return static_cast<TInputIssue*>(GetObject(index));
  }

  // The sum over the issues with a range of Last - First + 1.
  int64_t GetRangeTotal() const;
  void AddException(const std::exception& e) { AddExceptionRange(e, -1, -1); }
  // The style and text by the exception's kind: input and file errors (File,
  // the reason), date errors (Date, the full text), loader errors (Format, the
  // reason), conversion errors (Format, the full text), other own exceptions
  // (Unknown, the reason), anything else (Unknown, the full text).
  void AddExceptionRange(const std::exception& e, int64_t first, int64_t last);
  // A failure to reach the input's file (opening it, reading its volume):
  // style File whatever the exception's kind, with its reason.
  void AddFileFailure(const std::exception& e);
  using TIssues::Add;
  // The message is stored with any credentials redacted. Borrowed.
  TInputIssue* Add(std::string_view message, TInputIssueStyle style, int64_t first,
                   int64_t last);
};
