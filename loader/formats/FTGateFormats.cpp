/*
 * Reads four log layouts of one product into hits. The column log keeps a column map that a header
 * line may replace at any point; SkipHeader, ParseLine and Reset keep that map in step with the
 * place reading has reached, partly through a header text stored with the input. The web log adds
 * byte counts and the agent to the common format's hit. The event log picks a reader by event code
 * and finds its values by the words before them, while the gateway log relies on fixed word
 * places.
 */
#include "loader/formats/FTGateFormats.h"

#include <cmath>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvNetworks.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/inputs/StreamInputs.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// The whole days of the date plus the time of day, less the format's time
// offset (these logs take it off, where AdjustDateTime adds it).
TDateTime FTGateDateTime(TTextFormat& format, std::string_view date, std::string_view time) {
  const TDateTime day = format.ParseDate(date);
  const TDateTime clock = StrToTimeOfDay(time);
  // Only the day part of the date and the fraction of the clock count, so neither can carry a
  // second date or time into the sum. AdjustDateTime(0) yields the bare offset, which is
  // subtracted: with an offset of 1/24, 10:00 becomes 09:00.
  return std::trunc(day) + (clock - std::floor(clock)) - format.AdjustDateTime(0);
}

bool FTGateBeginsWithLetter(std::string_view text) {
  if (text.empty()) return false;
  const char c = text.front();
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string_view FTGateTrimAngles(std::string_view text) {
  static const TCharSet kFTGateAngles("<>");
  return TrimChars(text, kFTGateAngles);
}

// The columns a Mailserver 5.0 header names, and what each maps.
struct TFTGateColumn {
  std::string_view name;
  TIndexAttribute attribute;
};

constexpr TFTGateColumn kFTGateColumns[] = {{"Date", TIndexAttribute::Date},
                                            {"Time", TIndexAttribute::Time},
                                            {"Sender", TIndexAttribute::User},
                                            {"Recipient", TIndexAttribute::Site},
                                            {"Size", TIndexAttribute::SourceSize}};

}  // namespace

// --- FTGate Mailserver 5.0 ---------------------------------------------------------

TFTGateMailserver5::TFTGateMailserver5() {
  SetSeparator(",");
  SetKeepEmpty(true);
  SetInitialColumns();
}

void TFTGateMailserver5::SetInitialColumns() {
  ClearIndices();
  SetIndex(TIndexAttribute::Date, 0);
  SetIndex(TIndexAttribute::Time, 1);
  SetIndex(TIndexAttribute::User, 4);
  SetIndex(TIndexAttribute::Site, 5);
  SetIndex(TIndexAttribute::SourceSize, 6);
  ComputeHighestIndex();
}

bool TFTGateMailserver5::IsValid() {
  if (!FTGateBeginsWithLetter(Field(0))) return inherited::IsValid();
  // The old map goes first, so a column the new header leaves out does not keep its former
  // position and read some other field.
  ClearIndices();
  for (int field = 0; field < FieldCount(); ++field) {
    for (const auto& column : kFTGateColumns) {
      // If a name occurs twice, the later column wins.
      if (EqualsText(Field(field), column.name)) SetIndex(column.attribute, field);
    }
  }
  ComputeHighestIndex();
  // Tells ParseLine that the false returned here means a header rather than an unusable line.
  header_read_ = true;
  return false;
}

bool TFTGateMailserver5::IsHeaderLine(std::string_view line, int32_t /*line_number*/) {
  SetFieldCount(0);
  Split(line);
  // The letter test comes first so that a data line does not reach IsValid. For a header IsValid
  // maps the columns and returns false, hence the negation.
  return FTGateBeginsWithLetter(Field(0)) && !IsValid();
}

bool TFTGateMailserver5::ParseLine(std::string_view line, THit& hit) {
  // Cleared for each line, because IsHeaderLine also sets the flag through IsValid and an old
  // value would store a header again.
  header_read_ = false;
  const bool gives = inherited::ParseLine(line, hit);
  if (header_read_) {
    if (TStreamInput* input = Input()) input->SetResumeHeaders(KeptHeader(), {});
  }
  return gives;
}

// Rebuilds a header from the current map. The initial columns give
// "Date,Time,x,x,Sender,Recipient,Size". The first name is a known one or "x", so the text begins
// with a letter and IsValid takes it for a header when it is read back.
std::string TFTGateMailserver5::KeptHeader() const {
  std::string header;
  for (int32_t field = 0; field <= HighestIndex(); ++field) {
    if (field > 0) header += ',';
    std::string_view name = "x";
    for (const auto& column : kFTGateColumns) {
      if (GetIndex(column.attribute) == field) name = column.name;
    }
    header += name;
  }
  // A header that maps nothing still reads as a header.
  return header.empty() ? std::string("x") : header;
}

void TFTGateMailserver5::SkipHeader() {
  // Until the new top columns are known, a Reset must not bring back those of an earlier pass.
  top_columns_kept_ = false;
  SetInitialColumns();
  inherited::SkipHeader();
  // The copy is taken before any resumed header is applied, so that Reset returns to the columns
  // at the top and not to those further down.
  top_columns_ = Indices();
  top_columns_kept_ = true;
  TStreamInput& input = RequireInput("SkipHeader");
  // A stored header counts only when reading starts beyond the top header; before that point the
  // top columns are the right ones.
  if (input.Index() > HeaderEnd() && input.ResumeHeadersKnown()) {
    // Not applied when it is no header of this format (a W3C format's).
    if (!input.ResumeFields().empty()) IsHeaderLine(input.ResumeFields(), 0);
  } else {
    // Read from the header on, or kept by none: the columns are the top's,
    // as an input stored before its header was kept always read.
    input.SetResumeHeaders({}, {});
  }
}

void TFTGateMailserver5::Reset() {
  // Before SkipHeader has finished there is no copy to return to, and the current map stays.
  if (top_columns_kept_) {
    SetIndices(top_columns_);
    ComputeHighestIndex();
  }
  inherited::Reset();
  // Reading goes on just after the header: no later line is read yet.
  if (Reader()) RequireInput("Reset").SetResumeHeaders({}, {});
}

int TFTGateMailserver5::GetProtocol() { return kProtocolSMTP; }

// --- FTGate Webserver --------------------------------------------------------------

TFTGateWebserverFormat::TFTGateWebserverFormat() {
  SetSeparator(" ");
  SetEmptyValue("-");
  SetKeepEmpty(true);
}

bool TFTGateWebserverFormat::ParseLine(std::string_view line, THit& hit) {
  if (!inherited::ParseLine(line, hit)) return false;
  const std::string_view method = Field(2);
  const auto size = static_cast<uint32_t>(ParseIntDef(Field(5), 0));
  // The size goes to one direction only, and the writing methods are tested first. Any other
  // method leaves the byte counts as the common format set them.
  if (StringContains(method, "POST") || StringContains(method, "PUT")) {
    hit.SetBytesOut(size);
  } else if (StringContains(method, "GET")) {
    hit.SetBytesIn(size);
  }
  hit.SetAgent(Field(6));
  return true;
}

int TFTGateWebserverFormat::GetProtocol() { return kProtocolHTTP; }

void TFTGateWebserverFormat::GetHeaderNames(THeaderNames& names) {
  names = {"date",      "time",      "cs-username", "c-ip",    "c-port",          "r-host",
           "r-ip",      "r-port",    "cs-uri-stem", "",        "sc-bytes",        "cs-bytes",
           "time-taken", "sc-status", "s-object-source", "cs-protocol", "cs-method", "",
           "c-agent",   "referrer",  "sc-status",   "cs-method"};
}

// --- FTGate ------------------------------------------------------------------------

TFTGateFormat::TFTGateFormat() {
  SetSeparator(",");
  GetUnspecified(unspecified_);
}

bool TFTGateFormat::Recognise(std::string_view head) {
  int count = 0;
  for (std::size_t at = head.find(", "); at != std::string_view::npos;
       at = head.find(", ", at + 2)) {
    // The fourth ", " decides, so a line of five fields is enough and the rest of the head is not
    // searched.
    if (++count > 3) return true;
  }
  return false;
}

void TFTGateFormat::SplitWords(std::string_view text) {
  word_count_ = 0;
  std::size_t at = 0;
  while (word_count_ < kMaxWords && at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    // Runs of blanks give no empty words, so each stored word has at least one character. The
    // words are views into the text and last no longer than it does.
    if (end > at) words_[word_count_++] = text.substr(at, end - at);
    at = end + 1;
  }
}

int TFTGateFormat::LastWord(std::string_view word) const {
  // Searching from the end means that a repeated "from" or "to" earlier in the description does
  // not win over the later one.
  for (int i = word_count_ - 1; i >= 0; --i) {
    if (EqualsText(words_[i], word)) return i;
  }
  return -1;
}

void TFTGateFormat::ReadWebRequest(THit& hit) {
  hit.SetProtocol(kProtocolHTTP);
  hit.SetStatus(kStatusSuccessful);
  const std::string_view request = Field(5);
  if (ContainsChar(request, ' ')) hit.SetMethod(CutAtChar(request, ' '));
  SplitWords(Field(4));
  const int from = LastWord("from");
  const int to = LastWord("to");
  if (from > 0 && to > 0 && to + 1 < word_count_) {
    const std::string_view user = WordAfter(from);
    hit.SetSourceAddress(StringToIP(user));
    std::string_view site;
    std::string_view port;
    const std::string_view target = WordAfter(to);
    const std::size_t colon = target.find(':');
    if (colon != std::string_view::npos) {
      site = target.substr(0, colon);
      port = target.substr(colon + 1);
    }
    hit.SetDestinationAddress(StringToIP(site));
    hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDef(port, 0)));
    hit.SetSource(user.empty() ? std::string_view(unspecified_) : user);
    hit.SetDestination(site.empty() ? std::string_view(unspecified_) : site);
  }
  // This overwrites the description's words, so it has to follow their last use. "GET /index.html
  // HTTP/1.0" gives /index.html, and a request of one word gives an empty resource.
  SplitWords(request);
  hit.SetResource(word_count_ >= 2 ? words_[1] : std::string_view());
}

void TFTGateFormat::ReadMailMessage(THit& hit) {
  hit.SetProtocol(kProtocolSMTP);
  SplitWords(Field(4));
  const int from = LastWord("from");
  const int to = LastWord("to");
  const int size = LastWord("size");
  const int in = LastWord("in");
  // The addresses and the size with its duration are tested apart, so a description lacking one
  // pair still gives a hit with the other.
  if (from > 0 && to > 0 && to + 1 < word_count_) {
    const std::string_view user = FTGateTrimAngles(WordAfter(from));
    const std::string_view site = FTGateTrimAngles(WordAfter(to));
    hit.SetSourceAddress(StringToIP(user));
    hit.SetDestinationAddress(StringToIP(site));
    hit.SetSource(user.empty() ? std::string_view(unspecified_) : user);
    hit.SetDestination(site.empty() ? std::string_view(unspecified_) : site);
  }
  if (size > 0 && in > 0 && in + 1 < word_count_) {
    hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(WordAfter(size), 0)));
    std::string_view seconds = WordAfter(in);
    // The test on "in" ensures a word follows, and stored words are not empty, so there is a
    // character to remove. "2.5s" becomes "2.5", then 2500 milliseconds.
    seconds.remove_suffix(1);  // the unit letter
    // Raises for a text that is no number: the line gives no hit.
    const double duration = std::round(StringToReal(seconds) * 1000.0);
    // Limited before the cast, since converting a double outside the range of uint32_t is
    // undefined behaviour.
    hit.SetDuration(duration <= 0 ? 0
                    : duration >= 4294967295.0 ? 4294967295u
                                               : static_cast<uint32_t>(duration));
  }
}

bool TFTGateFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  hit.Clear();
  if (FieldCount() <= 4) return false;
  // The date is read before the event code is looked at, so an unreadable one raises even on a
  // line whose code would give no hit.
  hit.SetDateTime(FTGateDateTime(*this, Field(0), Field(1)));
  const std::string_view code = Field(3);
  // The request is the sixth field, so a web event needs more fields than a mail event, which
  // reads nothing beyond the fifth. A web event with another method falls through and gives no
  // hit.
  if (FieldCount() > 5 && code == "10206" &&
      (BeginsWithText(Field(5), "GET") || BeginsWithText(Field(5), "POST") ||
       BeginsWithText(Field(5), "PUT"))) {
    ReadWebRequest(hit);
    return true;
  }
  if (EqualsText(code, "0B08")) {
    ReadMailMessage(hit);
    return true;
  }
  return false;
}

// --- FTGate Mail Gateway Ver. 2.2 --------------------------------------------------

TFTGateMailFormat::TFTGateMailFormat() { SetSeparator(" "); }

bool TFTGateMailFormat::ParseLine(std::string_view line, THit& hit) {
  // Tested before splitting, so other lines are passed over without their dates being read.
  if (!StringContains(line, "Delivering from")) return false;
  SetFieldCount(0);
  Split(line);
  static const TCharSet kFTGateColons(":");
  hit.SetProtocol(kProtocolSMTP);
  // Split at blanks, the time arrives as "10:00:01:". Trimming removes the colon at its end and
  // leaves the inner ones. The bracketed number is word 2, which puts the addresses at words 5 and
  // 7.
  hit.SetDateTime(FTGateDateTime(*this, Field(0), TrimChars(Field(1), kFTGateColons)));
  hit.SetSource(FTGateTrimAngles(Field(5)));
  hit.SetDestination(FTGateTrimAngles(Field(7)));
  return true;
}
