#pragma once

// The Juniper M20 router's flow export, comma-separated:
//   date, duration, ?, protocol, ?, userport:siteport, bytes, user address, resource

#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TJuniperM20Format : public TIndexFormat {
  ADV_CLASS(TJuniperM20Format, TIndexFormat)
  ADV_FORMAT_NAME("Juniper M20 Router")

  TJuniperM20Format();

  // The port pair of the line is read anew.
  bool ParseLine(std::string_view line, THit& hit) override;
  TDateTime GetDateTime() override;
  // The Site Port field holds both ports, "user:site": the site's is
  // answered and the user's kept for GetUserPort (the site is read before
  // the user within a line).
  int GetSitePort() override;
  int GetUserPort() override;

  bool FillsFromTable() const override { return true; }
  uint32_t OwnFillSteps() const override {
    return kFillProtocol | kFillSiteDetails | kFillUserDetails;
  }

 protected:
  ~TJuniperM20Format() override = default;

 private:
  std::string_view user_port_;
};
