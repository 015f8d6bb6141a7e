#pragma once

// A browse module that records the addresses it is asked to open instead of
// starting the desktop's opener, and answers as an opener that starts or
// not (`starts`).

#include <string>
#include <vector>

#include "app/modules/BrowseModules.h"

class TRecordingBrowse final : public TBrowseModule {
 public:
  bool OpenUrl(const std::string& address, TShellOpenFailed) override {
    opened.push_back(address);
    return starts;
  }
  std::vector<std::string> opened;
  bool starts = true;
};
