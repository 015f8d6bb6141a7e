#include "model/loaders/DateTimeSupport.h"

#include <cmath>
#include <cstdlib>

#include "foundation/support/Locales.h"

int DateTimeDayOfWeek(TDateTime value) {
  const auto days = static_cast<int64_t>(std::trunc(value));
  const int64_t day = (days + 6) % 7;
  return static_cast<int>(day < 0 ? day + 7 : day);
}

int DateTimeMonthIndex(TDateTime value) { return DateMonth(value) - 1; }

void GetTimeZoneInfo(TTimeZoneInformation& information) {
  information = TimeZoneInformation();
}

void TimeZoneText(const TTimeZoneInformation& information, std::string& text) {
  const int32_t bias = information.bias;
  if (bias == 0) {
    text = "GMT";
    return;
  }
  const int32_t minutes = std::abs(bias);
  char buffer[16];
  const int hours = minutes / 60;
  const int rest = minutes % 60;
  const char sign = bias < 0 ? '+' : '-';
  const char separator = Locale().time_separator;
  const int length = std::snprintf(buffer, sizeof buffer, "%c%.2d%c%.2d", sign, hours,
                                   separator, rest);
  text.assign(buffer, static_cast<size_t>(length));
}

double StrToTimeZoneOffset(std::string_view text) {
  const size_t sign_at = text.find_last_of("+-");
  if (sign_at == std::string_view::npos) return 0;
  TDateTime time = 0;
  if (!StringTryToTime(text.substr(sign_at + 1), time)) return 0;
  return text[sign_at] == '-' ? -time : time;
}
