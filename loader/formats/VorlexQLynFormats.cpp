/*
 * Recognises heads with an early comma that are not Brightel's and cuts lines at a fixed
 * two-character separator.
 */
#include "loader/formats/VorlexQLynFormats.h"

#include "loader/LoaderSupport.h"
#include "loader/formats/VorlexBrightelFormats.h"

namespace {

constexpr std::string_view kQLynSeparator = ", ";
constexpr std::size_t kQLynHeadChars = 32;

}  // namespace

bool TVorlexQLynFormat::Recognise(std::string_view head) {
  if (BeginsWithText(head, TVorlexBrightel31Format::GetSignature())) return false;
  // substr stops at the head's end, so a head shorter than 32 characters is searched whole.
  return head.substr(0, kQLynHeadChars).find(',') != std::string_view::npos;
}

void TVorlexQLynFormat::Split(std::string_view line) {
  const std::span<std::string_view> fields = GetFields();
  SetFieldCount(SplitByString(line, kQLynSeparator, fields, KeepEmpty()));
}
