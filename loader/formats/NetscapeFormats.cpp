/*
 * Turns common-log lines and mail transfer lines into hits. For a common-log line, Split cuts the
 * fields and the getters read them through the index map during the inherited parse. Split may
 * move that map by one for a user name with a blank, so a shifted line's getters are right only
 * until ParseLine restores the map. The messaging format goes another way: it splits at colons and
 * fills the hit itself, without the inherited parse.
 */
#include "loader/formats/NetscapeFormats.h"

#include <array>

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

using A = TIndexAttribute;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         StringCompareInsensitiveLength(text, prefix, prefix.size()) == 0;
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The attributes a date after four fields moves, with their shifted fields.
constexpr struct {
  A attribute;
  int32_t field;
} kShiftedMap[] = {
    {A::Date, 4},       {A::Action, 5},     {A::HTTPMethod, 5},
    {A::Resource, 6},   {A::Protocol, 6},   {A::Status, 8},
    {A::StatusCode, 8}, {A::SourceSize, 9}, {A::DestinationSize, 9},
};

// The bytes the split stops at: blanks, quotes, "/" and "[". Every other
// byte is passed over in a tight loop.
constexpr std::array<bool, 256> kNetscapeSplitStops = [] {
  std::array<bool, 256> stops{};
  for (const unsigned char c : {' ', '"', '/', '['}) stops[c] = true;
  return stops;
}();

}  // namespace

// --- TNetscapeBaseFormat ---------------------------------------------------------

TNetscapeBaseFormat::TNetscapeBaseFormat() {
  SetSeparator(" ");
  SetEmptyValue("-");
  SetKeepEmpty(true);
  SetIndex(A::UserIP, 0);
  SetIndex(A::User, 2);
  SetIndex(A::Date, 3);
  SetIndex(A::Action, 4);
  SetIndex(A::HTTPMethod, 4);
  SetIndex(A::Resource, 5);
  SetIndex(A::Protocol, 5);
  SetIndex(A::Status, 7);
  SetIndex(A::StatusCode, 7);
  SetIndex(A::SourceSize, 8);
  SetIndex(A::DestinationSize, 8);
  SetIndex(A::Cached, -1);
}

bool TNetscapeBaseFormat::ParseLine(std::string_view line, THit& hit) {
  if (line.starts_with('#') || StartsWithNoCase(line, "format=%") ||
      line.find("#!PARAMETER") != std::string_view::npos) {
    return false;
  }
  // The shift holds for its own line only: the map is put back after it,
  // whatever the line gives.
  struct TRestore {
    TNetscapeBaseFormat& format;
    // As a destructor this also runs when the inherited parse raises, so a bad line cannot leave
    // its shift to the next.
    ~TRestore() { format.RestoreMap(); }
  } restore{*this};
  return inherited::ParseLine(line, hit);
}

void TNetscapeBaseFormat::Split(std::string_view line) {
  RestoreMap();  // a descendant may split without this ParseLine
  std::span<std::string_view> fields = GetFields();
  const bool keep_empty = KeepEmpty();
  int count = 0;
  std::size_t start = 0;
  std::size_t at = 0;
  bool in_url = false;  // after a "//": double quotes end fields as blanks do
  const auto store = [&](std::size_t end) {
    // Fields beyond the span's room are dropped. Runs of blanks make no empty fields, as
    // next_field skips them, but with KeepEmpty a blank at the line's start or end does.
    if ((end > start || keep_empty) && count < static_cast<int>(fields.size())) {
      fields[count++] = line.substr(start, end - start);
    }
  };
  // The next field starts after the blanks behind `end`.
  const auto next_field = [&](std::size_t end) {
    at = end + 1;
    while (at < line.size() && line[at] == ' ') ++at;
    start = at;
  };
  while (at < line.size()) {
    while (at < line.size() && !kNetscapeSplitStops[static_cast<unsigned char>(line[at])]) ++at;
    if (at >= line.size()) break;
    const char c = line[at];
    // Before any "//" a quote stays in its field, which is why Action reads "GET with its opening
    // quote.
    if (c == ' ' || (in_url && c == '"')) {
      store(at);
      next_field(at);
    } else if (!in_url && c == '/' && at + 1 < line.size() && line[at + 1] == '/') {
      in_url = true;
      at += 2;
    } else if (c == '[' && at > 0) {
      if (count == 4 && GetIndex(A::Date) != 4) ShiftMap();
      std::string_view cursor = line.substr(at + 1);
      const std::string_view date = StripTimeZone(cursor);
      start = at + 1;
      store(start + date.size());
      if (cursor.empty()) {
        // No "]": the date ends the line's fields.
        SetFieldCount(count);
        return;
      }
      // The cursor holds the unread tail, so the line's length less the tail's gives its position.
      // The character there is passed over with the blanks behind it.
      next_field(line.size() - cursor.size());
    } else {
      ++at;
    }
  }
  store(line.size());
  SetFieldCount(count);
}

void TNetscapeBaseFormat::ShiftMap() {
  // The map must be saved before the first SetIndex below. The whole table is kept because a
  // descendant may have mapped it differently.
  unshifted_ = Indices();
  shifted_ = true;
  for (const auto& moved : kShiftedMap) SetIndex(moved.attribute, moved.field);
}

void TNetscapeBaseFormat::RestoreMap() {
  // Without this test an unshifted line would have its map replaced by the empty or outdated saved
  // one.
  if (!shifted_) return;
  SetIndices(unshifted_);
  shifted_ = false;
}

bool TNetscapeBaseFormat::IsValid() {
  const std::string_view first = Field(0);
  if (first.starts_with('[') || StartsWithNoCase(first, "format=")) return false;
  // A request logged as "-" (a connection closed before any request) names
  // no method, resource or size: its fields would be read out of place.
  const std::string_view request = GetField(A::Action);
  // Action still has its opening quote; the second form is what remains when a blank follows the
  // dash.
  return !(request == "\"-\"" || request == "\"-");
}

TDateTime TNetscapeBaseFormat::GetDateTime() { return DateToDateTime(GetField(A::Date)); }

std::string_view TNetscapeBaseFormat::GetUser() {
  if (!shifted_) return GetField(A::User);
  // The returned view points into user_, so it holds only until the next call on a shifted line
  // rewrites it.
  user_.assign(Field(2));
  user_ += ' ';
  user_ += Field(3);
  return user_;
}

bool TNetscapeBaseFormat::ActionIs(std::string_view method) const {
  const std::string_view action = GetField(A::Action);
  // The length test comes first, so front() is never called on an empty field. For "GET the field
  // has 4 characters and the method 3.
  return action.size() == method.size() + 1 && action.front() == '"' &&
         StringCompareInsensitive(action.substr(1), method) == 0;
}

uint32_t TNetscapeBaseFormat::GetSourceSize() {
  // Both sizes are mapped to the same field, so a GET's 512 counts here and gives 0 in
  // GetDestinationSize, while a POST's does the opposite.
  if (!(ActionIs("GET") || GetField(A::Action).empty())) return 0;
  return static_cast<uint32_t>(ParseIntDef(GetField(A::SourceSize), 0));
}

uint32_t TNetscapeBaseFormat::GetDestinationSize() {
  if (!(ActionIs("POST") || ActionIs("PUT"))) return 0;
  return static_cast<uint32_t>(ParseIntDef(GetField(A::DestinationSize), 0));
}

std::string_view TNetscapeBaseFormat::GetHTTPMethod() {
  const std::string_view method = inherited::GetHTTPMethod();
  return method.find('"') == std::string_view::npos ? method : method.substr(1);
}

// --- TNetscapeFormat -------------------------------------------------------------

int TNetscapeFormat::GetProtocol() {
  const int protocol = inherited::GetProtocol();
  // ActionIs ignores case, so this also matches GET.
  return protocol == kProtocolUnknown && ActionIs("Get") ? kProtocolHTTP : protocol;
}

// --- TNetscapeMessagingServiceFormat ---------------------------------------------

TNetscapeMessagingServiceFormat::TNetscapeMessagingServiceFormat() {
  SetSeparator(":");
  SetIndex(A::Date, 0);
  SetIndex(A::DestinationSize, 3);
  SetIndex(A::User, 4);
  SetIndex(A::Site, 5);
}

bool TNetscapeMessagingServiceFormat::Recognise(std::string_view head) {
  if (head.empty() || !IsDigitChar(head.front())) return false;
  for (const std::string_view tag :
       {"SMTP-Accept:", "SMTP-Router:", "Mailbox-Deliver:", "UNIX-Deliver:"}) {
    // Tags that ParseLine gives no hits for count too, so a log that opens with router or delivery
    // lines is still recognised.
    if (head.find(tag) != std::string_view::npos) return true;
  }
  return false;
}

bool TNetscapeMessagingServiceFormat::ParseLine(std::string_view line, THit& hit) {
  if (line.find("SMTP-Accept:") == std::string_view::npos) return false;
  SetFieldCount(0);
  Split(line);
  hit.Clear();
  // Another count is no accepted mail this format can read (the cleared hit
  // would be stored undated and without sender or recipient).
  if (FieldCount() != 6) return false;
  static constexpr TCharSet kAngles("<>");
  hit.SetProtocol(kProtocolSMTP);
  // GetDateTime gives 0 for a stamp that does not begin with a digit, so RequireDate follows at
  // once, before the other values are filled.
  hit.SetDateTime(GetDateTime());
  RequireDate(hit);
  hit.SetBytesOut(static_cast<uint32_t>(ParseIntDef(GetField(A::DestinationSize), 0)));
  hit.SetSource(TrimChars(GetField(A::User), kAngles));
  hit.SetDestination(TrimChars(GetField(A::Site), kAngles));
  return true;
}

TDateTime TNetscapeMessagingServiceFormat::GetDateTime() {
  const std::string_view stamp = GetField(A::Date);
  if (stamp.empty() || !IsDigitChar(stamp.front())) return 0;
  // yyyymmdd, one character, hhnnss.
  const auto part = [stamp](std::size_t at, std::size_t length) {
    return at < stamp.size() ? stamp.substr(at, length) : std::string_view();
  };
  // At most 14 digits and 5 separators are written, 19 characters in all. 20260615 100000 becomes
  // 2026/06/15 10:00:00, with the character at place 8 skipped.
  char text[32];
  std::size_t length = 0;
  const auto append = [&](std::string_view piece) {
    for (const char c : piece) text[length++] = c;
  };
  append(part(0, 4));
  append("/");
  append(part(4, 2));
  append("/");
  append(part(6, 2));
  append(" ");
  append(part(9, 2));
  append(":");
  append(part(11, 2));
  append(":");
  append(part(13, 2));
  return StrToDateTimeAs(std::string_view(text, length), "YYYY/MM/DD HH:NN:SS");
}
