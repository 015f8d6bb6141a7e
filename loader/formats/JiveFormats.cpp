#include "loader/formats/JiveFormats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/inputs/Issues.h"
#include "model/inputs/StreamInputs.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// 1 to 12 for an English month name, whole or abbreviated (any case); 0
// for any other text.
int JiveMonthNumber(std::string_view name) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (EqualsText(name, kMonths[i]) ||
        (name.size() == 3 && EqualsText(name, kMonths[i].substr(0, 3)))) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

// The attribute's value as it stands, or empty.
std::string_view JiveAttribute(const TAdvXMLAttributes& attributes, std::string_view name) {
  const int32_t index = attributes.IndexByKey(name);
  return index < 0 ? std::string_view() : std::string_view(attributes.GetValue(index));
}

const TCharSet& JiveDayTrim() {
  static const TCharSet kTrim(",");
  return kTrim;
}

// What an input keeps while it looks for the packet after a broken one.
constexpr std::string_view kJiveLookingForPacket = "next packet";

bool JiveEndsTagName(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

// The offset of the first "<packet" or "</jive" tag (any case, its name
// ended by a blank, "/" or ">") at or after `from` in the input's stream;
// -1 when none is written yet. Reads the stream in blocks, each '<' looked
// at once.
int64_t JiveFindResumeTag(TStreamInput& input, int64_t from) {
  static constexpr std::array<std::string_view, 2> kTags = {"<packet", "</jive"};
  // Room after a '<' for the longer name and the character that ends it.
  constexpr std::size_t kRoom = 8;
  constexpr int32_t kBlock = 64 * 1024;
  std::string block(kBlock, '\0');
  TAdvAccessStream* stream = input.GetStream();
  for (int64_t at = from;;) {
    stream->SetPosition(at);
    const int32_t read = input.ReadHead(block.data(), kBlock);
    const std::string_view bytes(block.data(), static_cast<std::size_t>(std::max(read, 0)));
    const bool last = read < kBlock;
    const std::size_t limit = last ? bytes.size() : bytes.size() - kRoom;
    for (std::size_t i = bytes.find('<'); i < limit; i = bytes.find('<', i + 1)) {
      for (const std::string_view tag : kTags) {
        if (i + tag.size() < bytes.size() && EqualsText(bytes.substr(i, tag.size()), tag) &&
            JiveEndsTagName(bytes[i + tag.size()])) {
          return at + static_cast<int64_t>(i);
        }
      }
    }
    if (last) return -1;
    at += static_cast<int64_t>(limit);
  }
}

}  // namespace

bool TJiveWildFireFormat::Recognise(std::string_view head) { return StringContains(head, "<jive"); }

void TJiveWildFireFormat::Open() {
  inherited::Open();
  attributes_ = MakeRef<TAdvXMLAttributes>();
  StartParser();
}

void TJiveWildFireFormat::Close() {
  parser_.reset();
  attributes_.reset();
  inherited::Close();
}

void TJiveWildFireFormat::Reset() {
  inherited::Reset();
  if (parser_) StartParser();
}

void TJiveWildFireFormat::Resume() {
  inherited::Resume();
  if (parser_) StartParser();
}

void TJiveWildFireFormat::StartParser() {
  TStreamInput& input = RequireInput("Open");
  finished_ = false;
  element_at_ = -1;
  if (input.ResumeState() == kJiveLookingForPacket) {
    const int64_t found = JiveFindResumeTag(input, input.Index());
    if (found < 0) {
      // Not written yet: a later import looks again from here.
      finished_ = true;
    } else {
      input.SetIndex(found);
      input.SetResumeState({});
    }
  }
  TAdvAccessStream* stream = input.GetStream();
  base_ = input.Index();
  previous_ = base_;
  stream->SetPosition(base_);
  parser_ = MakeRef<TAdvXMLParser>();
  parser_->SetCDATAMayHoldTagEnd(true);
  parser_->SetStream(stream);
  if (finished_ || base_ > 0) return;
  const std::string* first = nullptr;
  try {
    first = NextTag();
  } catch (const EAdvanced&) {
    // A document cut or broken before its first element: nothing to read.
  }
  if (!first || !EqualsText(*first, "jive")) {
    if (first) {
      input.Issues()->Add("Log did not start with \"jive\" element", TInputIssueStyle::Format, -1,
                          -1);
    }
    finished_ = true;
    return;
  }
  parser_->ReadOpenTag(nullptr, tag_);
  if (parser_->LastTagEmpty()) {
    finished_ = true;
    return;
  }
  // A later run goes on inside the element.
  input.SetIndex(base_ + parser_->Offset());
  previous_ = input.Index();
}

void TJiveWildFireFormat::PassOverBroken(int64_t from) {
  TStreamInput& input = RequireInput("ReadHit");
  input.SetIndex(std::max(from, input.Index()));
  input.SetResumeState(kJiveLookingForPacket);
  StartParser();
}

const std::string* TJiveWildFireFormat::NextTag() {
  for (;;) {
    if (!parser_->More()) return nullptr;
    if (parser_->PeekedTag().empty() && parser_->PeekChar() != '<') {
      parser_->ReadText(text_);
      // A stray ">" (the end of a DOCTYPE's internal subset) is passed over.
      if (text_.empty()) parser_->NextChar();
      continue;
    }
    const std::string& tag = parser_->PeekTag();
    if (tag.starts_with('!')) {
      parser_->ConsumeComment(text_);
    } else if (tag.starts_with('?')) {
      parser_->ReadOpenTag(nullptr, tag_);
    } else {
      return &tag;
    }
  }
}

void TJiveWildFireFormat::SkipElement() {
  const int32_t depth = parser_->Depth();
  parser_->ReadOpenTag(nullptr, tag_);
  while (parser_->Depth() > depth) {
    const std::string* tag = NextTag();
    if (!tag) parser_->NextChar();  // raises: the element is cut
    if (tag->starts_with('/')) {
      parser_->ReadCloseTag(tag_);
    } else {
      parser_->ReadOpenTag(nullptr, tag_);
    }
  }
}

void TJiveWildFireFormat::SkipTo(std::string_view name) {
  for (;;) {
    const std::string* tag = NextTag();
    if (!tag) parser_->NextChar();  // raises: the element is cut
    if (tag->starts_with('/')) {
      parser_->ConsumeClose(name);
      return;
    }
    SkipElement();
  }
}

bool TJiveWildFireFormat::ReadPacket() {
  parser_->ReadOpenTag(attributes_.get(), tag_);
  if (parser_->LastTagEmpty()) return false;
  stamp_.assign(JiveAttribute(*attributes_, "timestamp"));
  const std::string* next = NextTag();
  if (!next || !EqualsText(*next, "message")) {
    SkipTo("packet");
    return false;
  }
  parser_->ReadOpenTag(attributes_.get(), tag_);
  from_.clear();
  to_.clear();
  AppendDecodedXMLEntities(JiveAttribute(*attributes_, "from"), from_);
  AppendDecodedXMLEntities(JiveAttribute(*attributes_, "to"), to_);
  bool has_body = false;
  if (!parser_->LastTagEmpty()) {
    for (;;) {
      const std::string* tag = NextTag();
      if (!tag) parser_->NextChar();  // raises: the message is cut
      if (tag->starts_with('/')) {
        parser_->ConsumeClose("message");
        break;
      }
      if (!EqualsText(*tag, "body") || has_body) {
        SkipElement();
        continue;
      }
      parser_->ReadOpenTag(nullptr, tag_);
      body_.clear();
      if (!parser_->LastTagEmpty()) {
        parser_->ReadTextOrCDATA(text_);
        AppendDecodedXMLEntities(text_, body_);
        SkipTo("body");
      }
      has_body = true;
    }
  }
  SkipTo("packet");
  return has_body;
}

bool TJiveWildFireFormat::ReadHit(THit& hit) {
  if (!More()) return false;
  TStreamInput& input = RequireInput("ReadHit");
  bool has_hit = false;
  element_at_ = -1;
  try {
    for (;;) {
      const std::string* tag = NextTag();
      if (!tag || tag->starts_with('/')) {
        // The end of the "jive" element, or of what the log holds so far.
        finished_ = true;
        return false;
      }
      element_at_ = base_ + parser_->Offset();
      if (EqualsText(*tag, "packet")) break;
      SkipElement();
      input.SetIndex(base_ + parser_->Offset());
    }
    has_hit = ReadPacket();
  } catch (const EAdvanced&) {
    finished_ = true;
    // A packet cut by the end of the log is read whole by the next import
    // (the end is met whether or not the stream can count its bytes, as a
    // decompressing one cannot); anything else is an issue, told once: read
    // again, it would end every later import before the packets after it.
    if (parser_->MetEnd()) return false;
    PassOverBroken(element_at_ >= 0 ? element_at_ : base_ + parser_->Offset());
    throw;
  }
  input.SetIndex(base_ + parser_->Offset());
  if (!has_hit) return false;
  hit.Clear();
  hit.SetProtocol(kProtocolSMTP);
  hit.SetSource(from_);
  hit.SetDestination(to_);
  hit.SetResource(body_);
  hit.SetDateTime(TimestampToDateTime(stamp_));
  return true;
}

bool TJiveWildFireFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  const bool given = ReadHit(hit);
  const int64_t now = RequireInput("ReadHitCounted").Index();
  bytes = now - previous_;
  if (given) previous_ = now;
  return given;
}

TDateTime TJiveWildFireFormat::TimestampToDateTime(std::string_view stamp) {
  std::array<std::string_view, 5> parts;
  SplitFields(stamp, ' ', parts, true);
  const int month = JiveMonthNumber(parts[0]);
  const int day = StringToInteger(TrimChars(parts[1], JiveDayTrim()));
  const int year = StringToInteger(parts[2]);
  std::array<std::string_view, 3> clock;
  SplitFields(parts[3], ':', clock, true);
  int hour = StringToInteger(clock[0]);
  const int minute = StringToInteger(clock[1]);
  const int second = StringToInteger(clock[2]);
  const bool twelve_hour = EqualsText(parts[4], "AM") || EqualsText(parts[4], "PM");
  if (twelve_hour && (hour < 0 || hour > 12)) {
    // Added to, it would move the date into the next day.
    Fail("'" + std::string(parts[3]) + ' ' + std::string(parts[4]) + "' is not a valid time");
  }
  if (EqualsText(parts[4], "AM")) {
    if (hour == 12) hour = 0;
  } else if (EqualsText(parts[4], "PM")) {
    if (hour != 12) hour += 12;
  }
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%.4d-%.2d-%.2d %.2d:%.2d:%.2d", year, month,
                                   day, hour, minute, second);
  const TDateTime value = StrToDateTimeAs(std::string_view(text, static_cast<std::size_t>(length)),
                                          "yyyy-MM-dd hh:nn:ss");
  // A date within a day of date-time 0 would open a period on 1899-12-30.
  if (std::fabs(value) < 1) Fail("Unable to read the time stamp '" + std::string(stamp) + "'");
  return AdjustDateTime(value);
}
