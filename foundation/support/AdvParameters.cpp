/*
 * Takes the process's arguments at construction and answers indexes outside the list with an empty
 * string.
 */
#include "foundation/support/AdvParameters.h"

#include "platform/Programs.h"

TAdvParameters::TAdvParameters() : arguments_(platform::CommandLineArguments()) {}

std::string TAdvParameters::GetParameter(int32_t index) const {
  if (index < 0 || index >= GetCount()) return {};
  return arguments_[static_cast<std::size_t>(index)];
}
