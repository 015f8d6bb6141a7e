#pragma once

// The loader of the Visnetic mail products' logs: the mail server, the mail
// router and the SMTP service.

#include <string>

#include "loader/DateFormatLoaders.h"

class TVisneticLoader : public TDateFormatLoader {
  ADV_CLASS(TVisneticLoader, TDateFormatLoader)

  // Formats in detection order: Mail Server, Mail Router, SMTP.
  TVisneticLoader();

  void GetFormatName(std::string& name) const override { name = "Visnetic"; }
  void GetDescription(std::string& text) const override { text = "Visnetic Mail Server"; }
  // Mail only.
  uint32_t GetFieldMask() const override { return 2; }

 protected:
  ~TVisneticLoader() override = default;
};
