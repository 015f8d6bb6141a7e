#pragma once

// The loader of the MIMESweeper family's logs: the mail gateways'
// (MailSweeper, MailSweeper 5, MIMESweeper for SMTP 5.1) and the web
// filters' (WebSweeper, WebSweeper 4, MIMESweeper For Web and the Web
// Appliance's two layouts).
//
// Stored form (tagged filer), after the custom loader's keys:
//   "Profile"  boolean: a MailSweeper message's classification becomes the
//              category of its hits
//   "Table"    object: WebSweeper 4's requests still waiting for their
//              response (TWebSweeperTable), so a response read in a later
//              run finds its request

#include <string>

#include "loader/CustomLoaders.h"

class TWebSweeperTable;

class TMIMESweeperLoader : public TCustomBaseLoader {
  ADV_CLASS(TMIMESweeperLoader, TCustomBaseLoader)

  TMIMESweeperLoader();

  void GetFormatName(std::string& name) const override { name = "MIMESweeper"; }
  void GetDescription(std::string& text) const override {
    text = "MIMESweeper for Web, MIMESweeper Web Appliance, MAILSweeper, WEBSweeper";
  }

  // The inherited preparation; then MailSweeper takes the Profile option
  // and WebSweeper 4 the table.
  void PrepareFormat(TFormat& format) override;
  // Copies Profile (the table stays this loader's).
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
  // The waiting requests are forgotten.
  void Reset() override;

  bool Profile() const { return profile_; }
  void SetProfile(bool on) { profile_ = on; }
  TWebSweeperTable& Table() { return *table_; }

 protected:
  ~TMIMESweeperLoader() override;

 private:
  bool profile_ = false;
  TRef<TWebSweeperTable> table_;
};
