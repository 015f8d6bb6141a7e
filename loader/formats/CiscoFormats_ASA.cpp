// The ASA appliance's translations and URL accesses, and the layouts of the
// collector's columns and the appliance's own stamp that carry their dates.

#include <algorithm>
#include <charconv>
#include <span>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvNetworks.h"
#include "foundation/support/Locales.h"
#include "loader/DateParsers.h"
#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogDates.h"
#include "loader/formats/CiscoFormats.h"
#include "loader/formats/CiscoText.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// One end of a translation: "interface:address/port", or
// "interface:address (name) /port" across three words.
struct TCiscoEndpoint {
  std::string_view interface_name;
  std::string_view address = "0.0.0.0";
  std::string_view name;
  std::string_view port;
};

TCiscoEndpoint CiscoCutEndpoint(std::span<const std::string_view> words, int count, int at) {
  TCiscoEndpoint endpoint;
  const std::string_view word = CiscoWord(words, count, at);
  const std::size_t slash = word.find('/');
  const std::string_view place = slash == word.npos ? word : word.substr(0, slash);
  const std::size_t colon = place.find(':');
  endpoint.interface_name = place.substr(0, colon);
  if (colon != place.npos) endpoint.address = place.substr(colon + 1);
  if (slash != word.npos) {
    endpoint.name = endpoint.address;
    endpoint.port = word.substr(slash + 1);
  } else {
    endpoint.name = CiscoTrim(CiscoWord(words, count, at + 1), "()");
    endpoint.port = CiscoTrim(CiscoWord(words, count, at + 2), "/");
  }
  return endpoint;
}

// Whether the first words are the appliance's own stamp, year included
// ("Apr 29 2013 12:59:50"): a month name, a day and a year of digits (the
// collector's "Mar  5 10:00:00" has its time third).
bool CiscoIsApplianceStamp(std::span<const std::string_view> words, int count) {
  const auto digits = [](std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), CiscoIsDigit);
  };
  return CiscoMonth(CiscoWord(words, count, 0)) != 0 && digits(CiscoWord(words, count, 1)) &&
         digits(CiscoWord(words, count, 2));
}

}  // namespace

TCiscoASA5510Format::TCiscoASA5510Format() { SetSeparator(" "); }

bool TCiscoASA5510Format::Recognise(std::string_view head) {
  return head.find("%ASA-") != head.npos;
}

bool TCiscoASA5510Format::IsInsideLabel(std::string_view interface_name) {
  return CiscoEqualsNoCase(interface_name, "inside") ||
         CiscoEqualsNoCase(interface_name, "Internal_Interface") ||
         CiscoEqualsNoCase(interface_name, "LAN");
}

bool TCiscoASA5510Format::ParseLine(std::string_view line, THit& hit) {
  // A collector that escapes line feeds writes them as this text.
  static constexpr std::string_view kEscapedFeed = "<\\0x0A>\"";
  if (line.find(kEscapedFeed) != line.npos) {
    unescaped_.clear();
    for (std::size_t at = 0;;) {
      const std::size_t found = line.find(kEscapedFeed, at);
      unescaped_.append(line.substr(at, found - at));
      if (found == line.npos) break;
      at = found + kEscapedFeed.size();
    }
    line = CiscoTrim(unescaped_, " ");
  }
  const std::size_t asa = line.find("%ASA-");
  if (asa == line.npos) return false;
  const std::string_view prefix = line.substr(0, asa == 0 ? 0 : asa - 1);
  TDateTime date_time = 0;
  if (!ReadDateTime(prefix, date_time)) return false;
  const std::string_view message = line.substr(asa);
  const std::string_view id = message.substr(0, message.find(' '));
  hit.Clear();
  hit.SetProtocol(kProtocolUnknown);
  hit.SetDateTime(date_time);
  if (id.find("305011") != id.npos) return ReadTranslation(message, hit);
  if (id.find("304001") != id.npos) return ReadUrlAccess(message, hit);
  return false;
}

bool TCiscoASA5510Format::ConvertBuiltDate(std::string_view year, std::string_view month_name,
                                           std::string_view day, TDateTime& value) {
  // "%s-%.2d-%s": an unknown month reads 00, which no date holds.
  const int month = CiscoMonth(month_name);
  date_text_.assign(year);
  date_text_ += '-';
  date_text_ += static_cast<char>('0' + month / 10);
  date_text_ += static_cast<char>('0' + month % 10);
  date_text_ += '-';
  date_text_ += day;
  // A line short of the year or day word must not read as some other date
  // ("-03-7" would be 7 March 2000).
  if (year.empty() || day.empty()) {
    date_view_ = date_text_;
    Warning("Invalid date: " + date_text_, 2);
    return false;
  }
  return ConvertDate(date_text_, "yyyy-mm-dd", value);
}

bool TCiscoASA5510Format::ConvertDate(std::string_view text, std::string_view layout,
                                      TDateTime& value) {
  date_view_ = text;
  if (TryStrToDateTimeAs(text, layout, value)) return true;
  Warning("Invalid date: " + std::string(text), 2);
  return false;
}

TDateTime TCiscoASA5510Format::ConvertTime(std::string_view text) {
  TDateTime value = 0;
  if (TryStrToTimeOfDay(text, value)) return value;
  Warning("Invalid time: " + std::string(text), 2);
  return 0;
}

bool TCiscoASA5510Format::ReadDateTime(std::string_view prefix, TDateTime& value) {
  // A priority the collector kept, "<166>", stands before any layout.
  if (!prefix.empty() && prefix.front() == '<') prefix = CiscoStripTransport(prefix);
  if (prefix.find('\t') != prefix.npos) return ReadTabDateTime(prefix, value);
  if (prefix.find(',') != prefix.npos) {
    // "host,mm/dd/yy hh:nn:ss": the collector's comma layout.
    const std::span<const std::string_view> words(words_);
    const int n = SplitFields(prefix, ',', words_, false);
    date_view_ = CiscoWord(words, n, 1);
    value = StrToDateTimeAs(date_view_, "mm/dd/yy hh:nn:ss");
    return true;
  }
  return ReadBlankDateTime(prefix, value);
}

bool TCiscoASA5510Format::ReadBlankDateTime(std::string_view prefix, TDateTime& value) {
  const std::span<const std::string_view> words(words_);
  const int n = SplitFields(prefix, ' ', words_, false);
  bool dated = false;
  TDateTime date = 0;
  std::string_view time;
  if (CiscoIsApplianceStamp(words, n)) {
    // The appliance's own stamp first: "Apr 29 2013 12:59:50: ", "Dec 11
    // 2018 08:01:38 asa1 : ", a zone word perhaps before the colon.
    dated = ConvertBuiltDate(CiscoWord(words, n, 2), CiscoWord(words, n, 0), CiscoWord(words, n, 1),
                             date);
    time = CiscoWord(words, n, 3);
  } else if (n >= 5 && CiscoMonth(CiscoWord(words, n, 4)) != 0) {
    // The collector's "Mon dd hh:nn:ss host", then the appliance's stamp;
    // cut short ("Mar 10 15:00:00 asa1 Mar "), it has no year: no date.
    dated = ConvertBuiltDate(CiscoWord(words, n, 6), CiscoWord(words, n, 4), CiscoWord(words, n, 5),
                             date);
    time = CiscoWord(words, n, n >= 8 ? 7 : 2);
  } else {
    // The collector's date alone ("Mar  5 10:00:00 asa1 : "): its year is
    // placed by the input's.
    const std::string_view day = CiscoWord(words, n, 1);
    char year[12];
    const auto end = std::to_chars(year, year + sizeof year,
                                   SyslogYearOf(CiscoMonth(CiscoWord(words, n, 0)),
                                                ParseIntDef(day, 0), Input()))
                         .ptr;
    dated = ConvertBuiltDate(std::string_view(year, static_cast<std::size_t>(end - year)),
                             CiscoWord(words, n, 0), day, date);
    time = CiscoWord(words, n, 2);
  }
  if (!dated) return false;
  value = date + ConvertTime(CiscoTrim(time, ":"));
  return true;
}

bool TCiscoASA5510Format::ReadTabDateTime(std::string_view prefix, TDateTime& value) {
  // "yyyy-mm-dd hh:nn:ss<tab>..." (or a month-first date).
  const std::span<const std::string_view> words(words_);
  const int n = SplitFields(prefix, '\t', words_, true);
  const std::string_view first = CiscoWord(words, n, 0);
  const std::size_t blank = first.find(' ');
  const std::string_view date_text = first.substr(0, blank);
  const std::string_view time = blank == first.npos ? std::string_view() : first.substr(blank + 1);
  date_view_ = date_text;
  TDateTime date = 0;
  if (!TryStrToDateTimeAs(date_text, "yyyy-mm-dd", date) &&
      !ConvertDate(date_text, "mm-dd-yyyy", date)) {
    return false;
  }
  value = date + ConvertTime(time);
  return true;
}

// "Built dynamic TCP translation from inside:a/p to outside:b/q": the inside
// end is the user's, the other the site's.
bool TCiscoASA5510Format::ReadTranslation(std::string_view message, THit& hit) {
  const int n = SplitFields(message, ' ', words_, true);
  const std::span<const std::string_view> words(words_);
  const bool slashed = CiscoWord(words, n, 6).find('/') != std::string_view::npos;
  TCiscoEndpoint source, destination;
  for (const int at : {6, slashed ? 8 : 10}) {
    const TCiscoEndpoint endpoint = CiscoCutEndpoint(words, n, at);
    (IsInsideLabel(endpoint.interface_name) ? source : destination) = endpoint;
  }
  uint32_t address = ParseIP(source.address);
  hit.SetSourcePort(static_cast<uint16_t>(StringToInteger(source.port)));
  hit.SetSource(source.name);
  hit.SetSourceAddress(address != 0 ? address : ParseIP(source.name));
  address = ParseIP(destination.address);
  hit.SetDestinationPort(static_cast<uint16_t>(StringToInteger(destination.port)));
  hit.SetDestination(destination.name);
  hit.SetDestinationAddress(address != 0 ? address : ParseIP(destination.name));
  return true;
}

// "a Accessed URL b:url": a Web hit to port 80.
bool TCiscoASA5510Format::ReadUrlAccess(std::string_view message, THit& hit) {
  const int n = SplitFields(message, ' ', words_, true);
  const std::span<const std::string_view> words(words_);
  if (CiscoWord(words, n, 2) != "Accessed" || CiscoWord(words, n, 3) != "URL") return false;
  hit.SetProtocol(kProtocolHTTP);
  const std::string_view client = CiscoWord(words, n, 1);
  hit.SetSource(client);
  hit.SetSourceAddress(ParseIP(client));
  hit.SetSourcePort(0);
  const std::string_view target = CiscoWord(words, n, 4);
  const std::size_t colon = target.find(':');
  const std::string_view site = target.substr(0, colon);
  hit.SetDestination(site);
  hit.SetDestinationAddress(ParseIP(site));
  hit.SetResource(colon == target.npos ? std::string_view() : target.substr(colon + 1));
  // The message names no port: every access counts as plain Web on 80,
  // https included.
  hit.SetDestinationPort(80);
  return true;
}
