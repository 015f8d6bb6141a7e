#pragma once

// The loader of the Mecure mail server's SMTP log.

#include <string>

#include "loader/DateFormatLoaders.h"

class TMecureLoader : public TDateFormatLoader {
  ADV_CLASS(TMecureLoader, TDateFormatLoader)

  TMecureLoader();

  void GetFormatName(std::string& name) const override { name = "Mecure Mail Server"; }
  void GetDescription(std::string& text) const override { text = "Mecure Mail Server"; }
  // Mail only.
  uint32_t GetFieldMask() const override { return 2; }

 protected:
  ~TMecureLoader() override = default;
};
