/*
 * Supplies the base format's defaults: failures that raise, reads without a byte count, and a
 * display name cut from the class name.
 */
#include "model/loaders/Formats.h"

#include "foundation/objects/AsciiCase.h"

void TFormat::Fail(const std::string& message) {
  Error("Error", message);
  throw EFormat(this, "Error", message);  // not reached: Error raises
}

void TFormat::GetUnspecified(std::string& text) const { text = "<Unspecified>"; }

bool TFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  // Without an override the count stays 0, so the import adds hits but leaves the input's used
  // bytes unchanged.
  bytes = 0;
  return ReadHit(hit);
}

void TFormat::GetName(std::string& name) const { name = NameOfClass(ClassType()); }

std::string TFormat::NameOfClass(const TAdvClassInfo& format_class) {
  std::string_view name = format_class.name;
  if (!name.empty() && name.front() == 'T') name.remove_prefix(1);
  constexpr std::string_view kSuffix = "Format";
  // The size test keeps the unsigned start from wrapping; "TFormat" itself yields an empty name.
  if (name.size() >= kSuffix.size() &&
      AsciiEqualsIgnoreCase(name.substr(name.size() - kSuffix.size()), kSuffix))
    name.remove_suffix(kSuffix.size());
  return std::string(name);
}
