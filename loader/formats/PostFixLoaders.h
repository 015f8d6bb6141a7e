#pragma once

// The loader of the postfix mail server's syslog lines.

#include <string>

#include "loader/DateFormatLoaders.h"

class TPostFixLoader : public TDateFormatLoader {
  ADV_CLASS(TPostFixLoader, TDateFormatLoader)

  TPostFixLoader();

  void GetFormatName(std::string& name) const override { name = "PostFix Mail Server"; }
  void GetDescription(std::string& text) const override { text = "PostFix Mail Server"; }
  // Mail only.
  uint32_t GetFieldMask() const override { return 2; }

 protected:
  ~TPostFixLoader() override = default;
};
