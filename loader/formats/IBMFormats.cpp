/*
 * Maps the columns of a firewall line to hit attributes and rebuilds its date from separate words.
 */
#include "loader/formats/IBMFormats.h"

#include <array>
#include <cmath>

#include "loader/LoaderSupport.h"

namespace {

// The Date column is read as at most this many words.
constexpr int kIBMDateWords = 11;

}  // namespace

TIBMFirewallFormat::TIBMFirewallFormat() {
  SetSeparator(";");
  using A = TIndexAttribute;
  SetIndex(A::Date, 0);
  SetIndex(A::DestinationSize, 4);
  SetIndex(A::SourceSize, 5);
  SetIndex(A::SiteIP, 10);
  SetIndex(A::UserIP, 11);
  SetIndex(A::UserPort, 14);
  SetIndex(A::SitePort, 16);
}

bool TIBMFirewallFormat::IsValid() { return FieldCount() > 15; }

TDateTime TIBMFirewallFormat::GetDateTime() {
  // Starts with empty views, so words missing from a short date stay empty instead of undefined.
  std::array<std::string_view, kIBMDateWords> words{};
  SplitFields(GetField(TIndexAttribute::Date), ' ', words, false);
  date_words_.assign(words[0]);
  date_words_ += ' ';
  date_words_ += words[1];
  date_words_ += ' ';
  date_words_ += words[5];
  // Truncated to whole days, so that the time of day comes from word 3 alone.
  const TDateTime date = std::trunc(ParseDate(date_words_));
  return date + ParseTime(words[2]);
}
