#include "platform/Locale.h"

#include <climits>
#include <langinfo.h>
#include <locale.h>

namespace platform {

namespace {

// A locale object built category by category from the environment, so that
// one category naming a locale that is not installed does not lose the
// others. Owns the object.
class UserLocaleHandle {
 public:
  UserLocaleHandle() : locale_(newlocale(LC_ALL_MASK, "C", nullptr)) {
    for (int mask : {LC_NUMERIC_MASK, LC_MONETARY_MASK, LC_TIME_MASK}) {
      if (!locale_) return;
      // On success newlocale reuses (and takes) the base; on failure the base
      // is left as it was.
      if (locale_t next = newlocale(mask, "", locale_)) locale_ = next;
    }
  }
  ~UserLocaleHandle() {
    if (locale_) freelocale(locale_);
  }
  UserLocaleHandle(const UserLocaleHandle&) = delete;
  UserLocaleHandle& operator=(const UserLocaleHandle&) = delete;

  bool Valid() const { return locale_ != nullptr; }

  std::string Text(nl_item item) const {
    const char* text = nl_langinfo_l(item, locale_);
    return text ? std::string(text) : std::string();
  }

  // The one-byte numeric items of LC_MONETARY; CHAR_MAX means unspecified.
  int Number(nl_item item) const {
    const char* text = nl_langinfo_l(item, locale_);
    if (!text) return -1;
    int value = static_cast<signed char>(*text);
    return value == CHAR_MAX || value < 0 ? -1 : value;
  }

 private:
  locale_t locale_;
};

}  // namespace

LocaleInfo UserLocale() {
  LocaleInfo info;
  UserLocaleHandle locale;
  if (!locale.Valid()) return info;
  info.decimal_point = locale.Text(RADIXCHAR);
  info.thousands_sep = locale.Text(THOUSEP);
  info.currency_symbol = locale.Text(__CURRENCY_SYMBOL);
  info.frac_digits = locale.Number(__FRAC_DIGITS);
  info.p_cs_precedes = locale.Number(__P_CS_PRECEDES);
  info.p_sep_by_space = locale.Number(__P_SEP_BY_SPACE);
  info.n_cs_precedes = locale.Number(__N_CS_PRECEDES);
  info.n_sep_by_space = locale.Number(__N_SEP_BY_SPACE);
  info.n_sign_posn = locale.Number(__N_SIGN_POSN);
  info.date_format = locale.Text(D_FMT);
  info.time_format = locale.Text(T_FMT);
  info.time_format_ampm = locale.Text(T_FMT_AMPM);
  info.date_time_format = locale.Text(D_T_FMT);
  info.am = locale.Text(AM_STR);
  info.pm = locale.Text(PM_STR);
  for (int i = 0; i < 12; ++i) {
    info.short_months[i] = locale.Text(static_cast<nl_item>(ABMON_1 + i));
    info.long_months[i] = locale.Text(static_cast<nl_item>(MON_1 + i));
  }
  for (int i = 0; i < 7; ++i) {
    info.short_days[i] = locale.Text(static_cast<nl_item>(ABDAY_1 + i));
    info.long_days[i] = locale.Text(static_cast<nl_item>(DAY_1 + i));
  }
  return info;
}

}  // namespace platform
