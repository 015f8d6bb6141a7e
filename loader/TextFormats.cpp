// TTextFormat: the line reader's life, header skipping, positions and the
// issues of lines.

#include "loader/TextFormats.h"

#include <utility>

#include "foundation/streams/AdvStreams.h"
#include "foundation/streams/AdvTextAdapters.h"
#include "loader/DateParsers.h"
#include "loader/SyslogPriorities.h"
#include "model/hits/Hits.h"
#include "model/inputs/Issues.h"
#include "model/inputs/StreamInputs.h"

namespace {

// Where the reader stops: the input's recorded size. A decompressing stream
// cannot tell its size before it has been read (its input's size is then
// the last import's), so it is read to its end.
int64_t EndOffsetOf(TStreamInput& input) {
  return input.GetStream()->GetSize() < 0 ? -1 : input.Count();
}

}  // namespace

TTextFormat::TTextFormat() = default;

TTextFormat::~TTextFormat() = default;

void TTextFormat::Open() {
  inherited::Open();
  skip_empty_lines_ = true;
  TStreamInput& input = RequireInput("Open");
  reader_ = TAdvTextAdapter::CreateOn(input.GetStream());
  reader_->Reset();
  reader_->SetEndOffset(EndOffsetOf(input));
  reader_->MoveTo(0);
  SkipHeader();
}

void TTextFormat::Close() {
  reader_.reset();
  inherited::Close();
}

void TTextFormat::Reset() {
  inherited::Reset();
  RequireInput("Reset").SetIndex(header_end_);
  Resume();
}

void TTextFormat::Commit() {
  inherited::Commit();
  Resume();
}

void TTextFormat::Resume() {
  const int64_t offset = RequireInput("Resume").Index();
  if (reader_) ResetReader(offset);
  inherited::Resume();
  if (reader_) reader_->MoveTo(offset);
}

void TTextFormat::ResetReader(int64_t offset) {
  TAdvTextAdapter& reader = *reader_;
  reader.Reset();
  reader.SetEndOffset(EndOffsetOf(*Input()));
  if (offset > 0) {
    // The reader decides the encoding on its first block; one that began
    // mid-file could take text for UTF-16 or lose a mark's encoding, so the
    // first block is the file's own. Read before the input moves its stream
    // to the offset, so that a stream that can only be decoded forward is
    // not decoded up to the offset twice.
    reader.MoveTo(0);
    reader.Restore();
  }
}

bool TTextFormat::More() { return reader_ ? reader_->More() : inherited::More(); }

TAdvTextAdapter& TTextFormat::OpenReader(const char* method) const {
  if (!reader_) Error(method, "The format is not open.");
  return *reader_;
}

std::string_view TTextFormat::ReadLine() {
  priority_size_ = 0;
  TAdvTextAdapter& reader = OpenReader("ReadLine");
  const std::string_view line = reader.ReadLineView();
  if (keeps_syslog_priority_) return line;
  std::size_t skipped = SyslogPrioritySize(line);
  if (skipped == 0) return line;
  // What follows the priority is trimmed as the reader trims a line.
  while (reader.TrimLeft() && skipped < line.size() && line[skipped] >= 1 && line[skipped] <= ' ')
    ++skipped;
  priority_size_ = static_cast<int32_t>(skipped);
  return line.substr(skipped);
}

void TTextFormat::NoteLine(int64_t start, std::string_view line) {
  line_start_ = start;
  line_end_ = reader_->GetPosition();
  // The priority passed over was read from the input all the same.
  line_bytes_ = static_cast<int32_t>(line.size()) + priority_size_ + 2;
}

bool TTextFormat::ReadHit(THit& hit) {
  hit.Clear();
  TStreamInput& input = RequireInput("ReadHit");
  const int64_t start = input.Index();
  std::string_view line;
  try {
    line = ReadLine();
  } catch (const EAdvTextAdapter&) {
    // Too long: the issue covers the whole line, and reading goes on after
    // it rather than with its rest.
    SkipRestOfLine();
    NoteLine(start, {});
    input.SetIndex(line_end_);
    throw;
  }
  NoteLine(start, line);
  input.SetIndex(line_end_);
  if (skip_empty_lines_ && line.empty()) return false;
  return ParseLine(line, hit);
}

void TTextFormat::SkipRestOfLine() {
  // A piece that fits is the line's last; a refused piece is 65,536
  // characters read, and a refusal that read nothing ends the walk too.
  for (;;) {
    const int64_t before = reader_->GetPosition();
    try {
      reader_->ReadLineView();
      return;
    } catch (const EAdvTextAdapter&) {
      if (!reader_->More() || reader_->GetPosition() == before) return;
    }
  }
}

bool TTextFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  const bool result = ReadHit(hit);
  bytes = line_bytes_;
  return result;
}

void TTextFormat::RecordException(const std::exception& failure) {
  if (TStreamInput* input = Input()) {
    input->Issues()->AddExceptionRange(failure, line_start_, input->Index());
  }
}

void TTextFormat::Warning(std::string_view message, int32_t level) {
  TStreamInput* input = Input();
  if (!input) return;
  const auto style = level >= 0 && level <= static_cast<int32_t>(TInputIssueStyle::File)
                         ? static_cast<TInputIssueStyle>(level)
                         : TInputIssueStyle::Unknown;
  input->Issues()->Add(message, style, line_start_, line_end_);
}

bool TTextFormat::ParseLine(std::string_view /*line*/, THit& /*hit*/) { return false; }

bool TTextFormat::IsHeaderLine(std::string_view /*line*/, int32_t /*line_number*/) {
  return false;
}

void TTextFormat::SkipHeader() {
  TStreamInput& input = RequireInput("SkipHeader");
  OpenReader("SkipHeader");
  header_end_ = 0;
  for (;;) {
    const int64_t start = reader_->GetPosition();
    std::string_view line;
    try {
      line = ReadLine();
    } catch (const EAdvTextAdapter&) {
      // A line too long for a header is the first to read (and refuse).
      break;
    }
    NoteLine(start, line);
    if (!reader_->More()) break;
    if (!line.empty() && !IsHeaderLine(line, 0)) break;
    header_end_ = line_end_;
  }
  if (header_end_ < input.Index()) {
    Resume();
  } else {
    Reset();
  }
}

void TTextFormat::ReadLinesBefore(int64_t resume_at,
                                  const std::function<void(std::string_view)>& line_read) {
  TStreamInput& input = RequireInput("SkipHeader");
  input.SetIndex(HeaderEnd());
  Resume();
  bool rest_of_long_line = false;
  while (More() && Reader()->GetPosition() < resume_at) {
    std::string_view line;
    try {
      line = ReadLine();
    } catch (const EAdvTextAdapter&) {
      // A refused overlong line: its further pieces are no lines of their own.
      rest_of_long_line = true;
      continue;
    }
    if (std::exchange(rest_of_long_line, false)) continue;
    line_read(line);
  }
  input.SetIndex(resume_at);
  Resume();
}
