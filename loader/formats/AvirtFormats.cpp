/*
 * Trims angle brackets off the user and the site with one shared character set; the site is
 * trimmed after the inherited method has separated its port.
 */
#include "loader/formats/AvirtFormats.h"

#include "loader/LoaderSupport.h"

namespace {

const TCharSet& AvirtAngleBrackets() {
  static const TCharSet kBrackets("<>");
  return kBrackets;
}

}  // namespace

std::string_view TAvirtFormat::GetUser() {
  return TrimChars(GetField(TIndexAttribute::User), AvirtAngleBrackets());
}

std::string_view TAvirtFormat::GetSite() {
  return TrimChars(inherited::GetSite(), AvirtAngleBrackets());
}
