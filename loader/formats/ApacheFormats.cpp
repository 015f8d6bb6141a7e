#include "loader/formats/ApacheFormats.h"

#include <string>

#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

// Walks a line by tokens and skips. Quoted parts may hold \" which is text,
// not a closing quote.
class TApacheTokenizer {
 public:
  explicit TApacheTokenizer(std::string_view line) : line_(line) {}

  bool AtEnd() const { return cursor_ >= line_.size(); }
  std::string_view Rest() const { return line_.substr(cursor_); }

  // The text up to the first stop character (`stop` is the one that ended
  // it, 0 at the line's end); the cursor moves past it and the blanks after.
  std::string_view Token(std::string_view stops, char& ended_by) {
    const std::size_t start = cursor_;
    const std::size_t stop = FindStop(stops);
    const bool counted = stop < line_.size();
    ended_by = counted ? line_[stop] : '\0';
    const std::string_view token = line_.substr(start, std::min(stop, line_.size()) - start);
    if (counted) {
      cursor_ = stop + 1;
      SkipBlanks();
    } else {
      cursor_ = line_.size();
    }
    return token;
  }

  // Past the next stop character and the blanks after it; to the end when
  // there is none.
  void Skip(std::string_view stops) {
    const std::size_t stop = FindStop(stops);
    cursor_ = std::min(stop, line_.size());
    if (cursor_ < line_.size()) {
      ++cursor_;
      SkipBlanks();
    }
  }

  void StepOver(char c) {
    if (!AtEnd() && line_[cursor_] == c) ++cursor_;
  }

  // The date up to its zone; the cursor moves past "]" and the blanks after.
  std::string_view Date() {
    std::string_view cursor = line_.substr(cursor_);
    const std::string_view date = StripTimeZone(cursor);
    cursor_ = line_.size() - cursor.size();
    if (!AtEnd()) {
      ++cursor_;
      SkipBlanks();
    }
    return date;
  }

 private:
  // At most two stop characters: a set is a pair (the same one twice for one).
  std::size_t FindStop(std::string_view stops) const {
    const char a = stops[0];
    const char b = stops.size() > 1 ? stops[1] : a;
    for (std::size_t i = FindEitherChar(line_, cursor_, a, b); i < line_.size();
         i = FindEitherChar(line_, i + 1, a, b)) {
      if (line_[i] == '"' && i > cursor_ && line_[i - 1] == '\\') continue;
      return i;
    }
    return line_.size();
  }
  void SkipBlanks() {
    while (cursor_ < line_.size() && line_[cursor_] == ' ') ++cursor_;
  }

  std::string_view line_;
  std::size_t cursor_ = 0;
};

constexpr int kMinimumFields = 6;

// An HTTP method: a word of letters (with "-" or "_" inside), such as GET,
// HEAD, OPTIONS or PROPFIND.
bool IsMethodWord(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && c != '-' && c != '_') return false;
  }
  const char first = text.front();
  return first != '-' && first != '_';
}

}  // namespace

void TApacheFormat::Split(std::string_view line) {
  const std::span<std::string_view> fields = GetFields();
  for (int i = 0; i < kApacheFields; ++i) fields[i] = {};
  TApacheTokenizer tokens(line);
  counted_ = 0;
  char ended_by = 0;
  const auto take = [&](int index, std::string_view stops) {
    fields[index] = tokens.Token(stops, ended_by);
    if (ended_by != 0) ++counted_;
  };

  take(0, " ");  // client host
  tokens.Skip(" ");  // ident
  take(1, "[");
  if (!fields[1].empty()) fields[1].remove_suffix(1);
  if (!tokens.AtEnd()) {
    ++counted_;
    fields[2] = tokens.Date();
  }
  tokens.Skip("\"");
  take(4, " ");  // method
  take(3, " \"");  // URL
  if (ended_by == ' ') {
    tokens.Skip("\"");  // the protocol word and the closing quote
  } else if (tokens.Rest().find("HTTP/1") != std::string_view::npos) {
    // A bare quote inside the URL ended it early: the request goes on to
    // its protocol word. (After a whole request, an "HTTP/1" further on is
    // the referrer's or agent's text, not the request's.)
    tokens.Skip("\"");
  }
  take(5, " ");  // status
  take(6, " ");  // size
  tokens.StepOver('"');
  take(7, "\"");  // referrer
  tokens.StepOver('"');
  take(8, "\"");  // agent
  // Every field is stored, whether or not counted: a field a token left
  // unwritten is empty.
  SetFieldCount(kApacheFields);
}

std::string_view TApacheFormat::DateText() { return Field(2); }

bool TApacheFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  const std::string_view method = Field(4);
  // A request logged as "-" (no request line came): no hit, and no issue.
  if (method == "-\"" || method == "-") return false;
  if (counted_ < kMinimumFields) {
    Fail("Found only " + std::to_string(counted_) + " fields, was expecting at least " +
         std::to_string(kMinimumFields) + ".");
  }
  int url_field;
  if (method.find("http:") != std::string_view::npos ||
      method.find("ftp:") != std::string_view::npos) {
    url_field = 4;
  } else if (IsMethodWord(method)) {
    url_field = 3;
  } else {
    return false;
  }
  const std::string_view url = Field(url_field);

  hit.Clear();
  int protocol = ProtocolFromText(url);
  if (protocol == kProtocolUnknown) protocol = kProtocolHTTP;
  hit.SetProtocol(static_cast<uint8_t>(protocol));
  hit.SetMethod(method);
  const std::string_view status = Field(5);
  hit.SetStatus(static_cast<uint8_t>(StatusFromCode(status)));
  hit.SetStatusCode(static_cast<int16_t>(ParseIntDef(status, 0)));
  hit.SetDateTime(DateToDateTime(Field(2)));
  RequireDate(hit);
  hit.SetResource(url);
  GetUnspecified(unspecified_);
  hit.SetDestination(unspecified_);

  const std::string_view user = Field(1);
  hit.SetSource(user.empty() || user == "-" ? Field(0) : user);
  hit.SetSourceAddress(ParseIP(Field(0)));

  const auto size = static_cast<uint32_t>(ParseIntDef(Field(6), 0));
  if (method.find("POST") != std::string_view::npos ||
      method.find("PUT") != std::string_view::npos) {
    hit.SetBytesOut(size);
  } else {
    hit.SetBytesIn(size);
  }
  if (counted_ >= 7) hit.SetReferer(Field(7));
  if (counted_ >= 8) hit.SetAgent(Field(8));
  return true;
}
