// The viewer program (viewer/ReportStubs.h).

#include <iostream>
#include <string>
#include <vector>

#include "viewer/ReportStubs.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  TReportStubOpener opener;
  return RunReportStub(arguments, opener, std::cerr);
}
