// The Squid date: the quick reading of the usual "seconds.fraction" must give
// the very value of the general Unix-time conversion (the golden folders
// show whole lines).

#include "loader/formats/SquidFormats.h"

#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvConversions.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// The date-time the format reads from `text` as its Date field, or the
// message it raises.
std::string ReadDate(TSquidNativeFormat& format, const std::string& text, double& value) {
  // One format object reads the whole list of texts, so the field count goes back to 0 before the
  // next text becomes field 0.
  format.SetFieldCount(0);
  format.SetField(0, text);
  try {
    // A throw leaves `value` untouched, so an empty return is the only sign that it was filled.
    value = format.GetDateTime();
    return {};
  } catch (const EAdvanced& e) {
    return e.what();
  }
}

// The reference for ReadDate, in the same shape: the offset, in days, is added after the
// conversion, and a failure comes back as its message.
std::string ReadGeneral(const std::string& text, double offset, double& value) {
  try {
    value = UnixTimeToDateTime(text) + offset;
    return {};
  } catch (const EAdvanced& e) {
    return e.what();
  }
}

TEST(SquidFormats, DateIsTheGeneralUnixTimeToTheBit) {
  auto format = MakeRef<TSquidNativeFormat>();
  // One hour as a fraction of a day. It has no exact binary form, so a rounding difference in how
  // the offset is added can show in the compared bits.
  format->SetTimeOffset(1.0 / 24);
  std::vector<std::string> texts = {"1781524800.123",
                                    "1781524800",
                                    "0.001",
                                    ".5",
                                    "5.",
                                    ".",
                                    "",
                                    "-",
                                    "-12.5",
                                    "+7",
                                    "123456789012345",
                                    "1234567890123456",
                                    "1781524800.1234567",
                                    "99999999999999.9",
                                    "1e9",
                                    "1781524800,5",
                                    "17815 24800",
                                    "00000000000001.5"};
  // The fixed seed makes the same 20000 texts in each run, so a failing one comes up again.
  std::mt19937_64 random(42);
  for (int i = 0; i < 20000; ++i) {
    // Whole seconds run up to 3999999999, past the signed 32-bit limit of 2147483647.
    std::string text = std::to_string(random() % 4000000000ULL);
    const int decimals = static_cast<int>(random() % 7);
    if (decimals > 0) {
      text += '.';
      for (int d = 0; d < decimals; ++d) text += static_cast<char>('0' + random() % 10);
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    double quick = -1;
    double general = -1;
    const std::string quick_failure = ReadDate(*format, text, quick);
    const std::string general_failure = ReadGeneral(text, format->TimeOffset(), general);
    // Both readings must accept or both refuse; this stops the test before a leftover -1 could be
    // compared.
    ASSERT_EQ(quick_failure.empty(), general_failure.empty()) << quick_failure << general_failure;
    if (quick_failure.empty()) {
      // Bytes are compared because == would let 0.0 pass for -0.0.
      ASSERT_EQ(std::memcmp(&quick, &general, sizeof quick), 0) << quick << " " << general;
    } else {
      EXPECT_NE(quick_failure.find("Unable to convert unix date"), std::string::npos);
    }
  }
}

// The status is judged by the code's digits alone, read as the general
// conversion of those digits reads them (200 when there are none).
TEST(SquidFormats, StatusIsTheGeneralReadingOfTheCodesDigits) {
  auto format = MakeRef<TSquidNativeFormat>();
  for (const char* text :
       {"TCP_MISS/200", "TCP_DENIED/403", "TCP_HIT/304", "NONE/000", "TCP_MISS/099",
        "TCP_MISS/5", "TCP_MISS/", "", "-", "TCP3_MISS/200", "X/123456789", "X/1234567890",
        "X/99999999999", "X/2147483647", "X/2147483648", "4/0/4"}) {
    SCOPED_TRACE(text);
    std::string digits;
    for (const char* c = text; *c; ++c) {
      if (*c >= '0' && *c <= '9') digits += *c;
    }
    // Digits are joined across the whole text: "4/0/4" is 404 and "TCP3_MISS/200" is 3200, both
    // failures, while "TCP_MISS/" has none and takes 200.
    const int code = StringToIntegerDefault(digits, 200);
    // "TCP_MISS/099" reads as 99 and fails; "NONE/000" reads as 0 and does not.
    const int expected = code >= 400 || (code >= 1 && code <= 99) ? 1 : 0;
    EXPECT_EQ(format->StatusFromCode(text), expected);
  }
}

}  // namespace
