/*
 * Picks fields out of request lines by column number. The object starts with the blank layout, and
 * the first accepted line with a tab moves the method and URL columns up by one for that line and
 * the later ones.
 */
#include "loader/formats/RhinoFormats.h"

#include "model/hits/Hits.h"

using A = TIndexAttribute;

TRhinoFormat::TRhinoFormat() {
  SetSeparator(" ");
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 1);
  SetIndex(A::UserIP, 2);
  SetIndex(A::Action, 4);
  SetIndex(A::HTTPMethod, 4);
  SetIndex(A::Resource, 5);
}

bool TRhinoFormat::ParseLine(std::string_view line, THit& hit) {
  if (line.find("Request") == std::string_view::npos) return false;
  if (!tabbed_ && line.find('\t') != std::string_view::npos) {
    tabbed_ = true;
    SetSeparator("\t");
    SetIndex(A::Action, 5);
    SetIndex(A::HTTPMethod, 5);
    SetIndex(A::Resource, 6);
    // The Resource index has just grown from 5 to 6, so the highest index is worked out again
    // before the base parses this same line.
    ComputeHighestIndex();
  }
  return inherited::ParseLine(line, hit);
}

int TRhinoFormat::GetProtocol() {
  const int kind = inherited::GetProtocol();
  return kind == kProtocolUnknown ? kProtocolHTTP : kind;
}
