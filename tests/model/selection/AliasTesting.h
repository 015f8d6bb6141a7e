#pragma once

// Alias files in tests: appended to alias by alias, and read as text to
// compare whole files.

#include <initializer_list>
#include <string>
#include <string_view>

#include "model/selection/StringAliases.h"

// A new alias with those patterns at the end of the file (Add, so it
// publishes).
inline void AppendAlias(TStringAliases& file, std::string_view name,
                        std::initializer_list<std::string_view> patterns) {
  TRef<TAlias> made = file.NewAlias();
  made->SetName(name);
  for (std::string_view pattern : patterns) static_cast<TStringAlias*>(made.get())->AddPattern(pattern);
  file.Add(made.release());
}

// One line per alias in file order, "name: patterns" (joined by ", ").
inline std::string AliasLines(const TAliases& file) {
  std::string out;
  for (int32_t i = 0; i < file.GetCount(); ++i) {
    std::string patterns;
    file.GetAlias(i)->GetDescription(patterns);
    out += file.GetAlias(i)->Name() + ": " + patterns + "\n";
  }
  return out;
}
