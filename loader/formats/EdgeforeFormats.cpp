/*
 * Maps the columns of a blank-separated firewall log to hit attributes. Split reduces each field
 * to its bare value in place, so the column numbers hold whether or not a value carries a name.
 */
#include "loader/formats/EdgeforeFormats.h"

#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

TEdgeforeFirewallFormat::TEdgeforeFirewallFormat() {
  SetSeparator(" ");
  using A = TIndexAttribute;
  SetIndex(A::Date, 1);
  SetIndex(A::Time, 2);
  SetIndex(A::Status, 5);
  SetIndex(A::Protocol, 6);
  SetIndex(A::Duration, 7);
  SetIndex(A::DestinationSize, 8);
  SetIndex(A::SourceSize, 9);
  SetIndex(A::UserIP, 10);
  SetIndex(A::SiteIP, 11);
  SetIndex(A::UserPort, 15);
  SetIndex(A::SitePort, 16);
}

void TEdgeforeFirewallFormat::Split(std::string_view line) {
  inherited::Split(line);
  for (std::string_view& field : GetFields().first(static_cast<std::size_t>(FieldCount()))) {
    const std::size_t equals = field.find('=');
    // The name goes before the quotes do: in proto="tcp" the opening quote is at the front only
    // once "proto=" is gone.
    if (equals != std::string_view::npos) field.remove_prefix(equals + 1);
    while (!field.empty() && field.front() == '"') field.remove_prefix(1);
    while (!field.empty() && field.back() == '"') field.remove_suffix(1);
  }
}

int TEdgeforeFirewallFormat::StatusFromCode(std::string_view text) {
  return BeginsWithText(text, "ACCEPT") ? kStatusSuccessful : kStatusFailed;
}
