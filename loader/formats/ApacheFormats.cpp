#include "loader/formats/ApacheFormats.h"

#include <cstdint>
#include <string>

#include "loader/LoaderSupport.h"
#include "loader/formats/CommonLogTokenizer.h"
#include "model/hits/Hits.h"

namespace {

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
  TCommonLogTokenizer<true> tokens(line);  // Apache escapes quotes as \"
  counted_ = 0;
  char ended_by = 0;
  constexpr unsigned kBlank = TCommonLogStops::kBlank;
  constexpr unsigned kQuote = TCommonLogStops::kQuote;
  // A token that ended at a stop character counts.
  const auto count = [&] { counted_ += ended_by != 0; };

  fields[0] = tokens.Token<kBlank>(ended_by);  // client host
  count();
  tokens.Skip<kBlank>();  // ident
  fields[1] = tokens.Token<TCommonLogStops::kBracket>(ended_by);
  count();
  if (!fields[1].empty()) fields[1].remove_suffix(1);
  if (!tokens.AtEnd()) {
    ++counted_;
    fields[2] = tokens.Date();
  }
  tokens.Skip<kQuote>();
  fields[4] = tokens.Token<kBlank>(ended_by);  // method
  count();
  fields[3] = tokens.Token<kBlank | kQuote>(ended_by);  // URL
  count();
  if (ended_by == ' ') {
    tokens.Skip<kQuote>();  // the protocol word and the closing quote
  } else if (tokens.Rest().find("HTTP/1") != std::string_view::npos) {
    // A bare quote inside the URL ended it early: the request goes on to
    // its protocol word. (After a whole request, an "HTTP/1" further on is
    // the referrer's or agent's text, not the request's.)
    tokens.Skip<kQuote>();
  }
  fields[5] = tokens.Token<kBlank>(ended_by);  // status
  count();
  fields[6] = tokens.Token<kBlank>(ended_by);  // size
  count();
  tokens.StepOver('"');
  fields[7] = tokens.Token<kQuote>(ended_by);  // referrer
  count();
  tokens.StepOver('"');
  fields[8] = tokens.Token<kQuote>(ended_by);  // agent
  count();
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
