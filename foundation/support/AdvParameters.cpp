#include "foundation/support/AdvParameters.h"

#include "foundation/objects/AsciiCase.h"
#include "platform/Programs.h"

TAdvParameters::TAdvParameters() : arguments_(platform::CommandLineArguments()) {}

std::string TAdvParameters::GetParameter(int32_t index) const {
  if (index < 0 || index >= GetCount()) return {};
  return arguments_[static_cast<std::size_t>(index)];
}

bool TAdvParameters::FindSwitch(std::string_view name) const {
  for (const std::string& argument : arguments_) {
    if (argument.size() == name.size() + 1 && (argument[0] == '-' || argument[0] == '/') &&
        AsciiEqualsIgnoreCase(std::string_view(argument).substr(1), name)) {
      return true;
    }
  }
  return false;
}
