/*
 * Records what went wrong while an input was read and fetches the offending lines back out of the
 * input. An exception is turned into a style and a text, stored by Add with its byte range, and
 * GetTexts later uses that range to read the line through the input's stream. Reading takes the
 * input's ReadingLock, because a running import may be using the same stream. Stored messages pass
 * through RedactSecrets, and a range of -1, -1 marks an issue that belongs to no line.
 */
#include "model/inputs/Issues.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "foundation/collections/EmptyPlaces.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/streams/AdvStreams.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvStrings.h"
#include "model/inputs/Inputs.h"
#include "model/inputs/Redactions.h"
#include "model/inputs/StreamInputs.h"

void TIssue::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  message_ = static_cast<const TIssue*>(source)->message_;
}

// The order of the fields here is their order in the stored form, so a new field changes what
// older files look like to a reader.
void TIssue::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Message").DefineString(message_);
}

int32_t TIssues::CompareByMessage(const TAdvObject* a, const TAdvObject* b) {
  return StringCompareInsensitive(static_cast<const TIssue*>(a)->Message(),
                                  static_cast<const TIssue*>(b)->Message());
}

// The list takes over each clone, so the two lists share no issue. `issues` must be another list
// than this one, as its Count() is asked again at every turn.
void TIssues::AddAll(const TIssues& issues) {
  for (int32_t i = 0; i < issues.Count(); ++i) Add(issues.GetIssue(i)->Clone());
}

void TIssues::SortByMessage() { SortedBy(&CompareByMessage); }

void TIssues::Load(TAdvFiler& filer) {
  LoadThenTidy([&] { inherited::Load(filer); }, [this] { DropEmptyPlaces(*this); });
}

std::string_view InputIssueStyleCaption(TInputIssueStyle style) {
  static constexpr std::array<std::string_view, 4> kCaptions = {"Unknown", "Date", "Format",
                                                                "File"};
  // The captions stand in the order of the enumeration's values; a value outside them, as a file
  // might hold, shows as "Unknown" and does not index past the array.
  const auto index = static_cast<std::size_t>(style);
  return index < kCaptions.size() ? kCaptions[index] : kCaptions[0];
}

namespace {

// Reads up to `wanted` bytes from `first` on, never past the stream's end.
void ReadRange(TAdvAccessStream& stream, int64_t first, int64_t wanted, std::string& text) {
  stream.SetPosition(first);
  // The position is set first, as what is readable depends on it. A start at or past the end
  // leaves `text` empty, and the count fits the 32 bits of Read because the caller caps `wanted`
  // at kIssueLineLimit.
  const int64_t count = std::min(wanted, stream.Readable());
  if (count <= 0) return;
  text.resize(static_cast<std::size_t>(count));
  stream.Read(text.data(), static_cast<int32_t>(count));
}

}  // namespace

void TInputIssue::GetText(TStreamInput& input, std::string& text) const {
  std::vector<std::string> texts;
  GetTexts(input, {this}, texts);
  text = std::move(texts.front());
}

void TInputIssue::GetTexts(TStreamInput& input, const std::vector<const TInputIssue*>& issues,
                           std::vector<std::string>& texts) {
  texts.assign(issues.size(), std::string());
  // The issues with a range, by their first offset: the stream only moves
  // forward (a compressed one would start again at every step back).
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < issues.size(); ++k) {
    const TInputIssue& issue = *issues[k];
    // An issue without a range (-1, -1) or with an empty one is skipped and keeps its empty text.
    // A range of 100 to 180 asks for 80 bytes.
    if (issue.first_ >= 0 && issue.last_ >= 0 && issue.last_ > issue.first_) order.push_back(k);
  }
  if (order.empty()) return;
  // Positions in `issues` are sorted, not the issues, so each line still lands in its caller's
  // slot: first offsets 900, 100, 500 give the order 1, 2, 0.
  std::stable_sort(order.begin(), order.end(), [&issues](std::size_t a, std::size_t b) {
    return issues[a]->first_ < issues[b]->first_;
  });
  const auto read_all = [&](TAdvAccessStream& stream) {
    for (std::size_t k : order) {
      const TInputIssue& issue = *issues[k];
      ReadRange(stream, issue.first_, std::min(issue.last_ - issue.first_, kIssueLineLimit), texts[k]);
    }
  };
  // The lock is taken before asking whether an import has the input open and is held until the
  // return, so the answer stays true for the whole read.
  std::lock_guard<TReadingTurn> hold(input.ReadingLock());
  if (input.OpenForImport()) {
    // Beside a running import: its stream goes back to where the import
    // left it, and the input stays open.
    TAdvAccessStream* stream = input.GetStream();
    const int64_t position = stream->GetPosition();
    try {
      read_all(*stream);
    } catch (...) {
      stream->SetPosition(position);
      throw;
    }
    stream->SetPosition(position);
    return;
  }
  // Nobody else has the input open here, so this call must close it again, on failure as well as
  // on success. An Open that raises is passed on without a Close.
  input.Open();
  try {
    read_all(*input.GetStream());
  } catch (...) {
    input.Close();
    throw;
  }
  input.Close();
}

void TInputIssue::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TInputIssue*>(source);
  style_ = other->style_;
  first_ = other->first_;
  last_ = other->last_;
}

void TInputIssue::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Style").DefineEnumerated(style_);
  filer.Field("First").DefineInteger64(first_);
  filer.Field("Last").DefineInteger64(last_);
}

int64_t TInputIssues::GetRangeTotal() const {
  int64_t total = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    const TInputIssue* issue = GetInputIssue(i);
    if (issue->First() >= 0 && issue->Last() >= issue->First()) {
      total += issue->Last() - issue->First() + 1;
    }
  }
  return total;
}

void TInputIssues::AddExceptionRange(const std::exception& e, int64_t first, int64_t last) {
  TInputIssueStyle style = TInputIssueStyle::Unknown;
  std::string text;
  // The kinds below are tested before the plain EAdvanced, which would otherwise catch EInput and
  // ELoader too and lose their style. `own` is used unchecked in those branches, so each kind
  // named there has to derive from EAdvanced.
  const auto* own = dynamic_cast<const EAdvanced*>(&e);
  if (dynamic_cast<const EInput*>(&e) || dynamic_cast<const EAdvFile*>(&e)) {
    style = TInputIssueStyle::File;
    text = own->Reason();
  } else if (dynamic_cast<const EDateTime*>(&e)) {
    style = TInputIssueStyle::Date;
    text = own->Message();
  } else if (dynamic_cast<const ELoader*>(&e)) {
    style = TInputIssueStyle::Format;
    text = own->Reason();
  } else if (dynamic_cast<const EConvertError*>(&e)) {
    style = TInputIssueStyle::Format;
    text = own->Message();
  } else if (own) {
    text = own->Reason();
  } else {
    text = e.what();
  }
  Add(text, style, first, last);
}

void TInputIssues::AddFileFailure(const std::exception& e) {
  const auto* own = dynamic_cast<const EAdvanced*>(&e);
  // Redacted before the comparison below, since the stored messages are redacted as well. Add
  // redacts once more, so the match relies on redacted text passing through unchanged.
  const std::string message = RedactSecrets(own ? own->Reason() : std::string(e.what()));
  // An input tried again (one that could not be opened when it was added,
  // then at the import) fails once, not once a try.
  if (Count() > 0) {
    const TInputIssue& last = *GetInputIssue(Count() - 1);
    // Only the newest issue is compared: the same failure is recorded again once another issue has
    // come between.
    if (last.Style() == TInputIssueStyle::File && last.First() < 0 && last.Message() == message) {
      return;
    }
  }
  Add(message, TInputIssueStyle::File, -1, -1);
}

TInputIssue* TInputIssues::Add(std::string_view message, TInputIssueStyle style, int64_t first,
                               int64_t last) {
  auto issue = MakeRef<TInputIssue>();
  issue->SetMessage(RedactSecrets(message));
  issue->SetStyle(style);
  issue->SetRange(first, last);
  // The pointer is kept before release() gives the reference to the list, which owns the issue
  // from then on.
  TInputIssue* added = issue.get();
  TAdvList::Add(issue.release());
  return added;
}
