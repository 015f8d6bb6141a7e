#pragma once

// The WebWasher scanner's loader: its Squid-style, proxy, report and mail
// logs; dates in the locale's order.
//
// Stored form (tagged filer), after the date-format loader's keys:
//   "Size" boolean: the mail log's size is the message's size in (else out)

#include <string>

#include "loader/DateFormatLoaders.h"

class TWebWasherLoader : public TDateFormatLoader {
  ADV_CLASS(TWebWasherLoader, TDateFormatLoader)

  TWebWasherLoader();

  void GetFormatName(std::string& name) const override { name = "WebWasher"; }
  void GetDescription(std::string& text) const override { text = "WebWasher Antivirus SMTP"; }
  // The inherited preparation; the mail format takes the "Size" setting.
  void PrepareFormat(TFormat& format) override;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

  bool Size() const { return size_; }
  void SetSize(bool size) { size_ = size; }

 protected:
  ~TWebWasherLoader() override = default;

 private:
  bool size_ = false;
};
