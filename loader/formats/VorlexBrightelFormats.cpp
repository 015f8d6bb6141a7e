/*
 * Turns tab-separated capture records into hits and, when asked, attaches the captured bytes from
 * a companion file. Open passes over the header, during which IsHeaderLine finds the companion
 * among the container's inputs; OpenContent then opens it and hands its stream to the window. For
 * each record ParseLine fills the hit, and LendContent sets that window on the record's block. One
 * window serves all the hits, so lending a block to the next hit takes it from the one before.
 */
#include "loader/formats/VorlexBrightelFormats.h"

#include <array>
#include <charconv>
#include <exception>
#include <string>

#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/inputs/Containers.h"
#include "model/inputs/StreamInputs.h"

namespace {

constexpr std::string_view kBrightelHitsMark = "HITS";
constexpr std::string_view kBrightelContentsMark = "CONTENTS";
constexpr std::string_view kBrightelContentName = ".dat";
// The head of the content file looked at for its first line.
constexpr int32_t kBrightelContentHead = 1024;

// Protocol words by kind (0 to 9); the empty word is Unknown (10).
constexpr std::array<std::string_view, 11> kBrightelProtocols = {
    "http", "smtp", "telnet", "ftp", "socks", "stream", "https", "dns", "gopher", "nntp", ""};

bool BrightelBeginsWithMark(std::string_view text, std::string_view mark) {
  const std::string_view signature = TVorlexBrightel31Format::GetSignature();
  // The cut after the signature is reached only when the text begins with it; on a shorter text
  // substr would throw.
  return BeginsWithText(text, signature) && BeginsWithText(text.substr(signature.size()), mark);
}

bool BrightelEndsWithText(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         EqualsText(text.substr(text.size() - suffix.size()), suffix);
}

// Days since 30 December 1899 written as digits, one "." or "," and
// digits; false for any other text.
bool BrightelReadDays(std::string_view text, double& days) {
  double whole = 0;
  double fraction = 0;
  double scale = 1;
  bool separated = false;
  bool digits = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
      if (separated) {
        scale /= 10;
        fraction += (c - '0') * scale;
      } else {
        whole = whole * 10 + (c - '0');
      }
    } else if ((c == '.' || c == ',') && !separated && digits) {
      separated = true;
    } else {
      return false;
    }
  }
  // A scale still at 1 means that no digit followed the separator, which refuses "38000.".
  if (!digits || (separated && scale == 1)) return false;
  days = whole + fraction;
  return true;
}

// A content offset: a whole 64-bit number; false for any other text.
bool BrightelReadOffset(std::string_view text, int64_t& offset) {
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, offset);
  // The whole text has to be used up: "12x" stops early, while an empty text or one too large for
  // 64 bits gives an error.
  return error == std::errc() && stop == end;
}

// The first non-empty text of the fields; none of them: empty.
std::string_view BrightelFirstPresent(std::string_view a, std::string_view b, std::string_view c) {
  return !a.empty() ? a : !b.empty() ? b : c;
}

}  // namespace

TVorlexBrightel31Format::TVorlexBrightel31Format() : content_window_(MakeRef<TAdvAccessWindow>()) {
  SetSeparator("\t");
  // Columns are addressed by number, so an empty one has to keep its place.
  SetKeepEmpty(true);
}

TVorlexBrightel31Format::~TVorlexBrightel31Format() = default;

bool TVorlexBrightel31Format::Recognise(std::string_view head) {
  return BrightelBeginsWithMark(head, kBrightelHitsMark);
}

void TVorlexBrightel31Format::ForgetContent() {
  // The flag is set once the file has been opened, so calling this again, or with a file found but
  // not opened, closes nothing.
  if (content_open_ && content_input_) {
    try {
      content_input_->Close();
    } catch (const std::exception&) {
      // The content file was only read.
    }
  }
  content_window_->SetStream(nullptr);
  content_input_ = nullptr;
  content_open_ = false;
}

void TVorlexBrightel31Format::Open() {
  // Has to come before the inherited Open, which finds the new content file; afterwards it would
  // forget the one just found.
  ForgetContent();
  inherited::Open();
  // With content off the file is left alone: nothing would be read of it.
  if (content_input_ && is_content_) OpenContent();
}

void TVorlexBrightel31Format::Close() {
  ForgetContent();
  inherited::Close();
}

void TVorlexBrightel31Format::OpenContent() {
  try {
    content_input_->Open();
    // Set at once, so that a failure in the steps below still closes the file through
    // ForgetContent.
    content_open_ = true;
    // A position other than 0 is one stored earlier and already past the first line, so it is
    // kept.
    if (content_input_->Index() == 0) {
      char head[kBrightelContentHead];
      const int32_t read = content_input_->ReadHead(head, kBrightelContentHead);
      const std::string_view text(head, static_cast<std::size_t>(read < 0 ? 0 : read));
      if (BrightelBeginsWithMark(text, kBrightelContentsMark)) {
        const std::size_t line_end = text.find_first_of("\r\n");
        // Goes to the line break itself or, with none in the head, to the end of what was read.
        content_input_->SetIndex(
            static_cast<int64_t>(line_end == std::string_view::npos ? text.size() : line_end));
      }
    }
    content_window_->SetStream(content_input_->GetStream());
  } catch (const std::exception&) {
    // An unreadable content file leaves the log without content.
    ForgetContent();
  }
}

void TVorlexBrightel31Format::FindContentInput(std::string_view line) {
  // Cleared first, so a line that matches nothing does not leave an earlier match in place.
  content_input_ = nullptr;
  TStreamInput* input = Input();
  const auto* container = input ? AdvCast<TContainer>(input->Parent()) : nullptr;
  if (!container) return;
  // Only the container's own inputs are candidates: the line is a name to
  // look up, never a path to open.
  std::string location = container->Name();
  if (!location.empty() && location.back() != '/' && location.back() != '\\') location += '/';
  const std::string name = StringTrim(line);
  const std::string extension = PathExtension(input->Name());
  // Tried in order: the name in the container's location, the bare name, then both with the log's
  // own extension added. The first match that is not the log itself wins.
  for (const std::string& candidate :
       {location + name, name, location + name + extension, name + extension}) {
    if (auto* found = AdvCast<TStreamInput>(container->FindInput(candidate))) {
      if (found == input) continue;
      content_input_ = found;
      return;
    }
  }
}

bool TVorlexBrightel31Format::IsHeaderLine(std::string_view line, int32_t /*line_number*/) {
  if (BeginsWithText(line, GetSignature())) return true;
  if (line.find(kBrightelContentName) == std::string_view::npos) return false;
  // The line counts as header even when no input matches, so a missing content file does not turn
  // its name into a record.
  FindContentInput(line);
  return true;
}

void TVorlexBrightel31Format::LendContent(int64_t offset, THit& hit) {
  TAdvAccessStream* stream = content_window_->Stream();
  if (!stream || offset <= 0) return;
  const int64_t size = stream->GetSize();
  // Subtracting from the size avoids the overflow that adding 4 to a huge offset could cause. A
  // file shorter than 4 bytes gives a negative limit, which refuses every offset left here.
  if (offset > size - 4) return;
  stream->SetPosition(offset);
  unsigned char bytes[4];
  stream->Read(bytes, 4);
  // Lowest byte first: 16, 2, 0, 0 give 16 + 2 * 256 = 528. Each byte is widened before its shift,
  // so a high last byte cannot make the length negative.
  const int64_t length = static_cast<int64_t>(bytes[0]) | static_cast<int64_t>(bytes[1]) << 8 |
                         static_cast<int64_t>(bytes[2]) << 16 |
                         static_cast<int64_t>(bytes[3]) << 24;
  const int64_t start = offset + 4;
  // With offset 100 and length 528 the block runs from 104 to 632, so the file needs at least 632
  // bytes.
  if (length > size - start) return;
  content_window_->SetStart(start);
  content_window_->SetEnd(start + length);
  content_window_->SetPosition(0);
  // The position moves forward only, as a record may point to a block before one already read.
  if (content_input_->Index() < start + length) content_input_->SetIndex(start + length);
  hit.SetContent(content_window_.get());
}

TDateTime TVorlexBrightel31Format::ReadInitiated(std::string_view text) {
  // "2026-01-05" has a "-" as its fifth character, where a day count such as 38000.5 has a digit.
  if (text.size() > 4 && text[4] == '-') return DateToDateTime(text);
  double days = 0;
  if (!BrightelReadDays(text, days)) {
    Fail("Initiated date/time '" + std::string(text) + "' is not valid.");
  }
  return AdjustDateTime(days);
}

bool TVorlexBrightel31Format::ParseLine(std::string_view line, THit& hit) {
  // Comment lines and headings met among the records are passed over without an error, before the
  // field count could fail them.
  if (line.starts_with('#') || BeginsWithText(line, GetSignature()) ||
      BrightelEndsWithText(line, kBrightelContentName)) {
    return false;
  }
  Split(line);
  const int count = FieldCount();
  if (count < kMinimumFields) {
    Fail("Found only " + std::to_string(count) + " fields, was expecting " +
         std::to_string(kMinimumFields) + ".");
  }
  hit.Clear();
  if (is_content_ && content_open_) {
    int64_t offset = 0;
    // An offset that is 0 or no number costs the hit its content, not the line.
    if (BrightelReadOffset(Field(0), offset) && offset != 0) LendContent(offset, hit);
  }

  const std::string_view word = Field(1);
  int protocol = -1;
  // Has no place in the table and is counted as mail.
  if (EqualsText(word, "pop3")) {
    protocol = kProtocolSMTP;
  } else {
    // The position in the table is the protocol's number: "https" gives 6, and an empty field
    // matches the last entry, 10.
    for (std::size_t i = 0; i < kBrightelProtocols.size(); ++i) {
      if (EqualsText(word, kBrightelProtocols[i])) {
        protocol = static_cast<int>(i);
        break;
      }
    }
  }
  if (protocol < 0) Fail("Unknown protocol identifier '" + std::string(word) + "'.");
  hit.SetProtocol(static_cast<uint8_t>(protocol));
  hit.SetDateTime(ReadInitiated(Field(2)));

  std::string unspecified;
  GetUnspecified(unspecified);
  // Field 5 is also the address read below, so a record without a user name shows its address text
  // as the source.
  const std::string_view user = BrightelFirstPresent(Field(3), Field(4), Field(5));
  hit.SetSource(user.empty() ? std::string_view(unspecified) : user);
  hit.SetSourceAddress(ParseIP(Field(5)));
  hit.SetSourcePort(static_cast<uint16_t>(ParseInt(Field(6))));
  const std::string_view site = BrightelFirstPresent(Field(7), Field(8), Field(9));
  hit.SetDestination(site.empty() ? std::string_view(unspecified) : site);
  hit.SetDestinationAddress(ParseIP(Field(9)));
  hit.SetDestinationPort(static_cast<uint16_t>(ParseInt(Field(10))));

  const std::string_view resource = Field(11);
  // Mail resources and those starting with "/" stay as they are; others gain the slash, so
  // "index.html" becomes "/index.html".
  if (resource.empty()) {
    hit.SetResource(unspecified);
  } else if (EqualsText(resource, "Log Data")) {
    hit.SetResource(std::string(resource) + ".BrightelFTPLog");
  } else if (protocol == kProtocolSMTP || resource.starts_with('/')) {
    hit.SetResource(resource);
  } else {
    hit.SetResource("/" + std::string(resource));
  }

  // Records of 21 fields or more take their bytes in from field 20 and leave field 12 unread;
  // shorter ones have no bytes out.
  if (count > 20) {
    hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(Field(20), 0)));
    hit.SetBytesOut(static_cast<uint32_t>(ParseIntDef(Field(19), 0)));
    hit.SetQuery(Field(22));
    hit.SetAgent(Field(21));
    if (count > 24) {
      hit.SetStatusCode(static_cast<int16_t>(ParseIntDef(Field(23), 0)));
      hit.SetReferer(Field(24));
    }
    if (count > 25) hit.SetMethod(Field(25));
  } else {
    hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(Field(12), 0)));
    hit.SetBytesOut(0);
  }
  hit.SetDuration(static_cast<uint32_t>(ParseIntDef(Field(13), 0)));
  // An empty field counts as successful, as does a text not starting with "1".
  hit.SetStatus(Field(14).starts_with('1') ? kStatusFailed : kStatusSuccessful);
  RequireDate(hit);
  return true;
}
