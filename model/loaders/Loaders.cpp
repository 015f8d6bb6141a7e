/*
 * Supplies the defaults of the base loader and a list of loaders that can be searched by name. The
 * loader's one setting is its time zone text, which Assign copies, Define files and PrepareFormat
 * turns into the format's offset.
 */
#include "model/loaders/Loaders.h"

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/support/Locales.h"
#include "model/loaders/DateTimeSupport.h"
#include "model/loaders/Formats.h"

void TLoader::PrepareFormat(TFormat& format) {
  format.SetTimeOffset(StrToTimeZoneOffset(timezone_));
}

void TLoader::GetSystemTimezone(std::string& text) const {
  TTimeZoneInformation information;
  GetTimeZoneInfo(information);
  TimeZoneText(information, text);
}

void TLoader::GetDateFormat(std::string& text) const { text = Locale().short_date_format; }

void TLoader::GetFormatName(std::string& name) const { name = "Unknown"; }

void TLoader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  timezone_ = static_cast<const TLoader*>(source)->timezone_;
}

void TLoader::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Timezone").DefineString(timezone_);
}

// IndexOfName's binary search depends on this order.
TLoaders::TLoaders() { SetSorted(true); }

int32_t TLoaders::CompareItem(const TAdvObject* a, const TAdvObject* b) const {
  return StringCompareInsensitive(static_cast<const TLoader*>(a)->FormatName(),
                                  static_cast<const TLoader*>(b)->FormatName());
}

int32_t TLoaders::CompareWithName(const TAdvObject* loader, std::string_view name) {
  return StringCompareInsensitive(static_cast<const TLoader*>(loader)->FormatName(), name);
}

// Uses the same case-insensitive comparison as CompareItem, so search and order agree. Among
// "alpha", "beta" and "gamma", looking for "GAMMA" tries place 1, moves lo to 2 and matches there.
int32_t TLoaders::IndexOfName(std::string_view name) const {
  int32_t lo = 0;
  int32_t hi = Count() - 1;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const int32_t compared = CompareWithName(ObjectAt(mid), name);
    if (compared == 0) return mid;
    if (compared < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}
