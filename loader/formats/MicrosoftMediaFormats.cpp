/*
 * Maps the columns of a Windows Media Services log by the names in its header line, which must be
 * the line split into fields when MapFields runs.
 */
#include "loader/formats/MicrosoftMediaFormats.h"

#include "foundation/support/AdvStrings.h"

namespace {

// The last column of the header line named `name` (any case); -1 when none.
int32_t MediaColumnNamed(const TCommonFormat& format, std::string_view name) {
  for (int32_t field = format.FieldCount() - 1; field >= 0; --field) {
    if (StringCompareInsensitive(format.Field(field), name) == 0) return field;
  }
  return -1;
}

}  // namespace

TMicrosoftWMSFormat::TMicrosoftWMSFormat() {
  SetSeparator(" ");
  SetEmptyValue("-");
}

void TMicrosoftWMSFormat::GetHeaderNames(THeaderNames& names) {
  // A name's place in the list is the number of its TIndexAttribute; an empty name leaves that
  // attribute without a column.
  names = {"date",
           "time",
           "cs-user-name",
           "c-ip",
           "",
           "s-dns",
           "s-ip",
           "",
           "cs-uri-stem",
           "",
           "sc-bytes",
           "c-bytes",
           "x-duration",
           "",
           "",
           "protocol",
           "",
           "",
           "cs(User-Agent)",
           "cs(Referer)",
           "c-status",
           ""};
}

bool TMicrosoftWMSFormat::CheckSoftware(std::string_view line) {
  return StringContains(line, "Windows Media Services");
}

void TMicrosoftWMSFormat::MapFields(const THeaderNames& names) {
  // The loop below skips what is mapped already, so columns of an earlier header would otherwise
  // stay.
  ClearIndices();
  SetIndex(TIndexAttribute::Resource, MediaColumnNamed(*this, "cs-url"));
  for (int32_t i = 0; i < kIndexAttributeCount; ++i) {
    const auto attribute = static_cast<TIndexAttribute>(i);
    // With "cs-url" in column 3 and "cs-uri-stem" in column 4, the resource stays at 3.
    if (names[i].empty() || GetIndex(attribute) >= 0) continue;
    SetIndex(attribute, MediaColumnNamed(*this, names[i]));
  }
  ComputeHighestIndex();
}
