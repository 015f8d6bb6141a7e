#pragma once

// The program's command line as a list: the arguments as the system split
// them, zero-based, without the program's own path (parameter 0 is the first
// argument after it).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/objects/AdvObjects.h"

class TAdvParameters : public TAdvObject {
  ADV_CLASS(TAdvParameters, TAdvObject)

  // The running program's arguments.
  TAdvParameters();

  // Replaces the list (start-up code that was handed argv, and tests).
  void SetArguments(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }

  int32_t GetCount() const { return static_cast<int32_t>(arguments_.size()); }
  // The argument at `index`; empty when there is none (the program's path is
  // never answered).
  std::string GetParameter(int32_t index) const;

 private:
  std::vector<std::string> arguments_;
};
