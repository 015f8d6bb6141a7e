/*
 * Reads GlobalSCAPE's W3C-style transfer log on top of TCommonFormat. Split cuts a line into
 * fields, and MapFields ties attributes to field numbers, first through the base's mapping and
 * then by the product's own column names. GetHeaderNames supplies names by position, and the
 * protocol is fixed as FTP.
 */
#include "loader/formats/GlobalScapeFormats.h"

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

using A = TIndexAttribute;

TGlobalScapeFormat::TGlobalScapeFormat() { SetSeparator(" "); }

void TGlobalScapeFormat::Split(std::string_view line) {
  SetFieldCount(SplitQuotedFields(line, ' ', GetFields(), KeepEmpty()));
  // A single field means that no blank outside quotes separated anything, so the same line is
  // split again at tabs.
  if (FieldCount() == 1) SetFieldCount(SplitQuotedFields(line, '\t', GetFields(), KeepEmpty()));
}

int TGlobalScapeFormat::GetProtocol() { return kProtocolFTP; }

std::string_view TGlobalScapeFormat::GetSite() {
  return Field(11) == "-" ? std::string_view("Server") : inherited::GetSite();
}

void TGlobalScapeFormat::GetHeaderNames(THeaderNames& names) {
  // Empty names hold their places: "sc-status" must stay at position 20, counted from 0.
  names = {
      "date", "time",     "cs-username", "c-ip", "c-port", "s-name", "", "s-port", "cs-uri-stem",
      "",     "cs-bytes", "sc-bytes",    "",     "",       "",       "", "",       "",
      "",     "",         "sc-status",   ""};
}

void TGlobalScapeFormat::MapFields(const THeaderNames& names) {
  static constexpr struct {
    std::string_view column;
    TIndexAttribute attribute;
  } kGlobalScapeColumns[] = {{"date", A::Date},
                             {"time", A::Time},
                             {"c-ip", A::UserIP},
                             {"c-port", A::UserPort},
                             {"cs-username", A::User},
                             {"sc-status", A::StatusCode},
                             {"sc-bytes", A::DestinationSize},
                             {"cs-bytes", A::SourceSize},
                             {"s-name", A::Site},
                             {"s-port", A::SitePort},
                             {"cs-uri-stem", A::Resource}};
  // Clearing first keeps columns of an earlier header from surviving in this one.
  ClearIndices();
  inherited::MapFields(names);
  for (int32_t field = 0; field < FieldCount(); ++field) {
    for (const auto& named : kGlobalScapeColumns) {
      // Compares the fields of the line split last, ignoring case, so that line must be the header
      // when this runs.
      if (StringCompareInsensitive(Field(field), named.column) == 0) {
        SetIndex(named.attribute, field);
      }
    }
  }
  ComputeHighestIndex();
}
