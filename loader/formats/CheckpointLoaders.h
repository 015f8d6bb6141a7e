#pragma once

// The Checkpoint firewall: its export, a quoted export the user maps, and
// syslog records; day-first dates.
//
// Stored form (tagged filer), after the custom base loader's keys:
//   "LoadIPAsText" boolean: the export's hits show their sides' dotted
//                  addresses (else "<Unspecified>")

#include <string>

#include "loader/CustomLoaders.h"

class TCheckpointLoader : public TCustomBaseLoader {
  ADV_CLASS(TCheckpointLoader, TCustomBaseLoader)

  TCheckpointLoader();

  void GetFormatName(std::string& name) const override { name = "Checkpoint"; }
  void GetDescription(std::string& text) const override {
    text = "Checkpoint Firewall-1, Checkpoint Firewall NG";
  }
  // The inherited preparation; the export takes the flag.
  void PrepareFormat(TFormat& format) override;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

  bool LoadIPAsText() const { return load_ip_as_text_; }
  void SetLoadIPAsText(bool load) { load_ip_as_text_ = load; }

 protected:
  ~TCheckpointLoader() override = default;

 private:
  bool load_ip_as_text_ = true;
};
