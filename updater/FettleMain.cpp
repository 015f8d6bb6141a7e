// The Fettle program (updater/Fettle.h).

#include <iostream>
#include <string>
#include <vector>

#include "updater/Fettle.h"

int main(int argc, char** argv) {
  // Skips the program's name; with argc 0 both ends are argv and the list is empty.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  TFettleEnvironment environment;
  return RunFettle(arguments, environment, std::cerr);
}
