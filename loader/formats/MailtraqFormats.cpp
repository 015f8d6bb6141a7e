/*
 * Maps fixed columns to hit fields and lets only lines with a GET, POST or PUT through.
 */
#include "loader/formats/MailtraqFormats.h"

#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

using A = TIndexAttribute;

TMailtraqFormat::TMailtraqFormat() {
  SetIndex(A::Date, 2);
  SetIndex(A::Time, 3);
  SetIndex(A::User, 4);
  SetIndex(A::Action, 6);
  SetIndex(A::HTTPMethod, 6);
  SetIndex(A::Resource, 7);
}

bool TMailtraqFormat::IsValid() {
  // The path at index 7 needs 8 fields; shorter lines are refused before a field is read.
  if (FieldCount() < 8) return false;
  const std::string_view action = GetField(A::Action);
  return EqualsText(action, "GET") || EqualsText(action, "POST") || EqualsText(action, "PUT");
}

int TMailtraqFormat::GetProtocol() {
  return BeginsWithText(GetField(A::Resource), "f") ? kProtocolFTP : kProtocolHTTP;
}
