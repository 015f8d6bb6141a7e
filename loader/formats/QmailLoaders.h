#pragma once

// The loader of the qmail mail server's delivery log and of its scanner's
// logs; the scanner's own log is told by its head, the delivery log is read
// by keywords otherwise, and the positional delivery format and the
// scanner's syslog lines are used when saved as the default.

#include <string>

#include "loader/CustomLoaders.h"

class TQmailLoader : public TCustomBaseLoader {
  ADV_CLASS(TQmailLoader, TCustomBaseLoader)

  TQmailLoader();

  void GetFormatName(std::string& name) const override { name = "Qmail"; }
  void GetDescription(std::string& text) const override { text = "Qmail"; }
  // Mail only.
  uint32_t GetFieldMask() const override { return 2; }

 protected:
  ~TQmailLoader() override = default;
};
