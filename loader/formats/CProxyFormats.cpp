/*
 * Reads logs whose lines carry only a time of day. Open first takes the user and the day from the
 * input's folder and file name, through ReadPlace, and only then opens the reader. ParseLine
 * depends on both: it puts the user into each hit and adds the line's time to the stored day.
 */
#include "loader/formats/CProxyFormats.h"

#include <cmath>
#include <exception>

#include "foundation/objects/AsciiCase.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/inputs/StreamInputs.h"

namespace {

constexpr std::string_view kCProxyPlaceError =
    "The folder and filename must be in the form '<Username>\\ac??YYYYMMDD.log'.";

// The characters that end a folder in a place: both path delimiters, as a
// place may come from a zip or an FTP server as well as a local file.
constexpr std::string_view kCProxyDelimiters = "/\\";

}  // namespace

TCProxyFormat::TCProxyFormat() { SetSeparator(" "); }

void TCProxyFormat::Open() {
  // The user and the day are known before the reader is made, so a refused
  // input leaves nothing open.
  try {
    ReadPlace();
  } catch (const std::exception&) {
    // Whatever ReadPlace raised, a date that does not parse included, is replaced by this one
    // message.
    Error("Open", std::string(kCProxyPlaceError));
  }
  inherited::Open();
}

// For "logs/ann/ac0120260615.log" the folder is "logs/ann", the user "ann", the title
// "ac0120260615" and the date text "2026/06/15".
void TCProxyFormat::ReadPlace() {
  RequireInput("Open").GetLocation(location_);
  std::string_view place = location_;
  const std::size_t name_cut = place.find_last_of(kCProxyDelimiters);
  const std::string_view file_name =
      name_cut == std::string_view::npos ? place : place.substr(name_cut + 1);
  std::string_view folder =
      name_cut == std::string_view::npos ? std::string_view() : place.substr(0, name_cut);
  // A doubled delimiter, as in "ann//ac20260615.log", leaves one on the folder's end, which would
  // make the user's name empty.
  while (!folder.empty() && kCProxyDelimiters.find(folder.back()) != std::string_view::npos) {
    folder.remove_suffix(1);
  }
  const std::size_t folder_cut = folder.find_last_of(kCProxyDelimiters);
  user_name_.assign(folder_cut == std::string_view::npos ? folder : folder.substr(folder_cut + 1));
  if (user_name_.empty()) Fail("Unable to determine username of log file");

  // Only the last extension is cut: "ac20260615.log.gz" keeps the title "ac20260615.log", whose
  // last eight characters are not all digits, and is refused.
  const std::size_t dot = file_name.rfind('.');
  const std::string_view title =
      dot == std::string_view::npos ? file_name : file_name.substr(0, dot);
  std::size_t ac = std::string_view::npos;
  for (std::size_t i = 0; i + 1 < title.size(); ++i) {
    if (AsciiLower(title[i]) == 'a' && AsciiLower(title[i + 1]) == 'c') {
      ac = i;
      break;
    }
  }
  // Ten characters from the "ac" on keep the eight digits clear of it. The npos test must come
  // first, as adding to npos would wrap round to a small number.
  if (ac == std::string_view::npos || title.size() < ac + 2 + 8) {
    Fail("Incorrect file title length for the date.");
  }
  const std::string_view digits = title.substr(title.size() - 8);
  for (const char c : digits) {
    if (c < '0' || c > '9') Fail("Incorrect file title length for the date.");
  }
  date_text_.assign(digits.substr(0, 4)).append("/");
  date_text_.append(digits.substr(4, 2)).append("/").append(digits.substr(6, 2));
  // Kept as a whole day, so that ParseLine can add a time of day to it.
  log_date_ = std::trunc(ParseDate(date_text_));
}

bool TCProxyFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  if (FieldCount() < 6) return false;
  hit.Clear();
  hit.SetProtocol(kProtocolHTTP);
  hit.SetSource(user_name_);
  // The address too is read from the folder's name.
  hit.SetSourceAddress(ParseIP(user_name_));
  const double time = ParseTime(Field(0));
  hit.SetDateTime(AdjustDateTime(log_date_ + (time - std::trunc(time))));
  hit.SetDestination(Field(3));
  hit.SetDestinationAddress(ParseIP(Field(3)));
  hit.SetResource(Field(5));
  hit.SetStatus(kStatusSuccessful);
  return true;
}
