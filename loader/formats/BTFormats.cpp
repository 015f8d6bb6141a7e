/*
 * Reads lines of eight comma-separated columns, with column 4 serving as site, resource and
 * protocol alike.
 */
#include "loader/formats/BTFormats.h"

#include "loader/LoaderSupport.h"

TBTFormat::TBTFormat() {
  SetSeparator(",");
  using A = TIndexAttribute;
  SetIndex(A::UserIP, 0);
  SetIndex(A::User, 1);
  SetIndex(A::Date, 2);
  SetIndex(A::Time, 3);
  SetIndex(A::Site, 4);
  SetIndex(A::Resource, 4);
  SetIndex(A::Protocol, 4);
  SetIndex(A::StatusCode, 5);
  SetIndex(A::SourceSize, 6);
  SetIndex(A::Duration, 7);
}

void TBTFormat::Split(std::string_view line) {
  // Only the first character of a longer separator counts; the empty case is tested first because
  // front() needs a character.
  const char separator = Separator().empty() ? ',' : Separator().front();
  SetFieldCount(SplitQuotedFields(line, separator, GetFields(), KeepEmpty()));
}
