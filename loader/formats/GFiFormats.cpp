/*
 * Cuts each quoted line into fields the base class finds by index, with status and protocol fixed
 * for the whole log.
 */
#include "loader/formats/GFiFormats.h"

#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

TGFiMailessentialFormat::TGFiMailessentialFormat() {
  SetSeparator(",");
  SetKeepEmpty(true);
  using A = TIndexAttribute;
  SetIndex(A::Date, 0);
  SetIndex(A::User, 2);
  SetIndex(A::Site, 3);
  SetIndex(A::Resource, 4);
}

void TGFiMailessentialFormat::Split(std::string_view line) {
  // An empty separator becomes '\0', because front() needs at least one character.
  const char separator = Separator().empty() ? '\0' : Separator().front();
  SetFieldCount(SplitQuotedFields(line, separator, GetFields(), true));
}

std::string_view TGFiMailessentialFormat::DateText() { return GetField(TIndexAttribute::Date); }

TDateTime TGFiMailessentialFormat::GetDateTime() {
  const std::string_view stamp = GetField(TIndexAttribute::Date);
  const std::size_t blank = stamp.find(' ');
  // A stamp without a blank is a date alone; "1/5/2026 10:00:01" is cut at position 8.
  if (blank == std::string_view::npos) return DateToDateTime(stamp);
  return DateTimeOf(stamp.substr(0, blank), stamp.substr(blank + 1));
}

int TGFiMailessentialFormat::GetStatus() { return kStatusBlocked; }

int TGFiMailessentialFormat::GetProtocol() { return kProtocolSMTP; }
