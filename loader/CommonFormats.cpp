/*
 * Reads text logs whose comment lines name their columns and date, so the meaning of a data line
 * depends on the header lines read before it. A "#Fields:" line is split like a data line and its
 * names are turned into a column index per attribute; a "#Date:" line supplies the date for lines
 * without one. Later headers may replace both, so SkipHeader keeps the state after the leading
 * header for Reset, and the stream input keeps the later header lines for a resumed import.
 * SkipHeader must therefore run before Reset has anything to restore.
 */
#include "loader/CommonFormats.h"

#include <algorithm>
#include <typeinfo>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/streams/AdvTextAdapters.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/inputs/StreamInputs.h"

namespace {

constexpr std::string_view kFields = "#Fields:";
constexpr std::string_view kDate = "#Date:";

// The line from its (1-based) `position`th character on.
std::string_view From(std::string_view line, std::size_t position) {
  return line.size() < position ? std::string_view() : line.substr(position - 1);
}

bool Contains(std::string_view line, std::string_view text) {
  return line.find(text) != std::string_view::npos;
}

bool SameInsensitive(std::string_view a, std::string_view b) { return EqualsText(a, b); }

}  // namespace

// The cast is unchecked, so `source` must be a TCommonFormat. Only the two settings are copied
// here, not the state SkipHeader keeps for Reset.
void TCommonFormat::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TCommonFormat*>(source);
  file_date_ = other->file_date_;
  comment_marker_ = other->comment_marker_;
}

void TCommonFormat::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Date").DefineString(file_date_);
  filer.Field("Comment").DefineString(comment_marker_);
}

void TCommonFormat::SetFileDate(std::string_view date) { file_date_ = date; }

void TCommonFormat::SetCommentMarker(std::string_view marker) { comment_marker_ = marker; }

// --- Header lines --------------------------------------------------------------

bool TCommonFormat::IsHeaderLine(std::string_view line, int32_t /*line_number*/) {
  // A comment line counts as header even when it is not understood; that costs a warning only.
  if (!IsCommentLine(line)) return false;
  if (!ParseHeader(line)) Warning("Unknown header field", 2);
  return true;
}

bool TCommonFormat::ParseLine(std::string_view line, THit& hit) {
  if (!IsCommentLine(line)) return inherited::ParseLine(line, hit);
  // A header between data lines changes the mapping for the lines after it, so it is kept for a
  // resumed import too. It yields no hit.
  KeepLaterHeader(line);
  if (!ParseHeader(line)) Warning("Unknown header field", 2);
  return false;
}

// An exact type comparison: a derived format gets false here.
bool TCommonFormat::FillsFromTable() const { return typeid(*this) == typeid(TCommonFormat); }

bool TCommonFormat::ParseHeader(std::string_view line) {
  if (Contains(line, kFields)) {
    SetFieldCount(0);
    // Position 10 is the character after "#Fields:" (8 characters) and one blank, counted from the
    // start of the line.
    Split(From(line, 10));
    THeaderNames names{};
    GetHeaderNames(names);
    MapFields(names);
    return true;
  }
  if (Contains(line, kDate)) {
    file_date_ = From(line, 7);
    return true;
  }
  if (Contains(line, "#Software:")) {
    if (CheckSoftware(line)) return true;
    Warning("Software is not correct", 2);
    return false;
  }
  if (Contains(line, "#Version:")) {
    if (CheckVersion(line)) return true;
    Warning("Version is not correct", 2);
    return false;
  }
  return false;
}

void TCommonFormat::GetHeaderNames(THeaderNames& names) {
  for (int32_t i = 0; i < kIndexAttributeCount; ++i) names[i] = IndexAttributeName(i);
}

bool TCommonFormat::CheckSoftware(std::string_view /*line*/) { return true; }

bool TCommonFormat::CheckVersion(std::string_view /*line*/) { return true; }

// Searches from the last column back, so a repeated name takes its last place: with "date time
// date" the name "date" gets index 2. An attribute without a name or column gets -1, which also
// clears an earlier header's mapping.
void TCommonFormat::MapFields(const THeaderNames& names) {
  for (int32_t i = 0; i < kIndexAttributeCount; ++i) {
    int32_t index = -1;
    if (!names[i].empty()) {
      for (int32_t field = FieldCount() - 1; field >= 0 && index < 0; --field) {
        if (StringCompareInsensitive(Field(field), names[i]) == 0) index = field;
      }
    }
    SetIndex(static_cast<TIndexAttribute>(i), index);
  }
  ComputeHighestIndex();
}

// --- Resuming ------------------------------------------------------------------

void TCommonFormat::SkipHeader() {
  // Stays false until the snapshot is complete, so a Reset after a failed skip restores nothing
  // half made.
  header_state_kept_ = false;
  inherited::SkipHeader();
  // Taken before any later header is applied below, since Reset goes back to the leading header.
  header_indices_ = Indices();
  header_file_date_ = file_date_;
  header_state_kept_ = true;
  TStreamInput& input = RequireInput("SkipHeader");
  const int64_t resume_at = input.Index();
  if (resume_at <= HeaderEnd()) {
    // Read from the header on: no later line has been read yet.
    input.SetResumeHeaders({}, {});
  } else if (input.ResumeHeadersKnown()) {
    ApplyResumeHeaders(input);
  } else {
    // The input does not know the later headers, so the stretch before the resume position is read
    // again to find them.
    ApplyLaterHeaders(resume_at);
  }
}

void TCommonFormat::KeepLaterHeader(std::string_view line) {
  TStreamInput* input = Input();
  if (!input) return;
  // ParseHeader's own precedence: a "#Fields:" line is never a date line.
  if (Contains(line, kFields)) {
    input->SetResumeFields(line);
  } else if (Contains(line, kDate)) {
    input->SetResumeDate(line);
  }
}

void TCommonFormat::ApplyResumeHeaders(const TStreamInput& input) {
  later_fields_ = input.ResumeFields();
  later_date_ = input.ResumeDate();
  ApplyLaterFieldsAndDate();
}

void TCommonFormat::ApplyLaterFieldsAndDate() {
  // Fields and date are kept apart because each may come from a different line; an empty text
  // leaves the leading header's value in force.
  if (!later_fields_.empty()) ParseHeader(later_fields_);
  if (!later_date_.empty()) ParseHeader(later_date_);
}

void TCommonFormat::ApplyLaterHeaders(int64_t resume_at) {
  TStreamInput& input = RequireInput("SkipHeader");
  // Known only once the whole stretch has been read.
  input.ForgetResumeHeaders();
  ReadLinesBefore(resume_at, [this](std::string_view line) {
    if (IsResumeHeaderLine(line)) KeepLaterHeader(line);
  });
  later_fields_ = input.ResumeFields();
  later_date_ = input.ResumeDate();
  input.SetResumeHeaders(later_fields_, later_date_);
  ApplyLaterFieldsAndDate();
}

void TCommonFormat::Reset() {
  if (header_state_kept_) {
    // Undoes what later headers changed, as the lines right after the leading header are read
    // again.
    SetIndices(header_indices_);
    ComputeHighestIndex();
    file_date_ = header_file_date_;
  }
  inherited::Reset();
  // Reading goes on just after the header: no later line is read yet.
  if (Reader()) RequireInput("Reset").SetResumeHeaders({}, {});
}

// --- Date and time -------------------------------------------------------------

TDateTime TCommonFormat::GetDate() { return ParseDate(DateText()); }

// The line's own date wins over the file's. The view may point into `file_date_`, so it must not
// be held across another date header.
std::string_view TCommonFormat::DateText() {
  const std::string_view date = GetField(TIndexAttribute::Date);
  return !SameInsensitive(date, EmptyValue()) ? date : std::string_view(file_date_);
}

TDateTime TCommonFormat::GetTime() {
  const std::string_view time = GetField(TIndexAttribute::Time);
  if (!SameInsensitive(time, EmptyValue())) return ParseTime(time);
  // Unadjusted: the line's date and time are shifted to the time zone once,
  // together.
  return ParseDate(file_date_);
}
