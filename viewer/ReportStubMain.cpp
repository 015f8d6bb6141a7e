// The viewer program (viewer/ReportStubs.h).

#include <iostream>
#include <string>
#include <vector>

#include "viewer/ReportStubs.h"

// Room for the program's size at offset 844 (ReportStubLayout.ld.in puts
// the section there); the build's last step writes it (ReportStubSizeMain.cpp).
// Never read from memory: a self-viewing program reads it from its file.
__attribute__((section(".vxr_stub_size"), used, retain)) const unsigned char
    kReportStubSizeRoom[4] = {};

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  TReportStubOpener opener;
  return RunReportStub(arguments, opener, std::cerr);
}
