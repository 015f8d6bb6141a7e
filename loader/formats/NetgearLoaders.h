#pragma once

// The loader of the Netgear firewall routers' logs: the router's own log and
// the security log it mails. It keeps the user's list of block texts: with
// blocking on, a router line that contains one of them is Blocked.
//
// Stored form (tagged filer), after the custom base loader's keys:
//   "Blocked"         the block texts, a TAdvStrings object
//   "EnableBlocking"  boolean

#include <string>

#include "loader/CustomLoaders.h"

class TAdvStrings;

class TNetgearLoader : public TCustomBaseLoader {
  ADV_CLASS(TNetgearLoader, TCustomBaseLoader)

  // The two rules the routers name for refused inbound traffic; blocking
  // off; the system's time zone.
  TNetgearLoader();

  void GetFormatName(std::string& name) const override { name = "Netgear"; }
  void GetDescription(std::string& text) const override { text = "FVL328, FVS318, Security Log"; }
  // The inherited preparation; the router log takes a copy of the block
  // texts and the flag, so editing the list later changes only formats
  // prepared after the edit, never one that is reading.
  void PrepareFormat(TFormat& format) override;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

  TAdvStrings& Blocked() const { return *blocked_; }
  bool EnableBlocking() const { return enable_blocking_; }
  void SetEnableBlocking(bool enable) { enable_blocking_ = enable; }

 protected:
  ~TNetgearLoader() override;

 private:
  TRef<TAdvStrings> blocked_;
  bool enable_blocking_ = false;
};
