#include "app/OfficeProbes.h"

#include <algorithm>
#include <exception>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/documents/AdvRegistries.h"
#include "foundation/support/AdvConversions.h"

double OfficeVersionOf(const std::vector<std::string>& key_names) {
  double highest = 0;
  for (const std::string& name : key_names) {
    if (name.empty() || name[0] < '0' || name[0] > '9') continue;
    double value = StringToRealDefault(name, 0);
    const std::size_t point = name.find('.');
    if (value == 0 && point != std::string::npos) {
      value = StringToRealDefault(name.substr(0, point), 0);
    }
    highest = std::max(highest, value);
  }
  return highest;
}

bool OfficeAvailable() {
  try {
    TRef<TAdvRegistry> registry(new TAdvRegistry());
    registry->SetRootKey(kHKeyLocalMachine);
    registry->SetKey("Software\\Microsoft\\Office");
    TRef<TAdvStrings> names(new TAdvStrings());
    registry->GetKeyNames(*names);
    std::vector<std::string> list;
    for (int32_t i = 0; i < names->Count(); ++i) list.push_back(names->GetString(i));
    return OfficeVersionOf(list) >= 8;
  } catch (const std::exception&) {
    return false;
  }
}
