/*
 * Finds the highest version number among key names and asks whether the document converter can be
 * used.
 */
#include "app/OfficeProbes.h"

#include <algorithm>
#include <exception>

#include "foundation/support/AdvConversions.h"
#include "reports/documents/AdvWords.h"

double OfficeVersionOf(const std::vector<std::string>& key_names) {
  double highest = 0;
  for (const std::string& name : key_names) {
    if (name.empty() || name[0] < '0' || name[0] > '9') continue;
    double value = StringToRealDefault(name, 0);
    // When the whole name converts to 0, the part before the point is tried alone, so "16.0" can
    // still count as 16.
    const std::size_t point = name.find('.');
    if (value == 0 && point != std::string::npos) {
      value = StringToRealDefault(name.substr(0, point), 0);
    }
    highest = std::max(highest, value);
  }
  return highest;
}

bool OfficeAvailable(const std::string& styles_folder) {
  std::string reason;
  return TAdvWord::ConverterAvailable(styles_folder + TAdvWord::kConverterName, reason);
}
