#pragma once

// The loader of the maker's own monitoring products: the Brightel capture
// log (with the captured content of its companion file when IsContent is
// on), the Q-Lyn and Pelgra logs and the Coursemeter flow log. Its logs
// are written in UTC ("+00:00").
//
// Stored form (tagged filer), after the custom base loader's keys:
//   "IsContent"  boolean
//   "Inputs"     the outbound interfaces of Coursemeter flows, a TAdvStrings
//                object

#include <string>

#include "loader/CustomLoaders.h"

class TAdvStrings;

class TVorlexLoader : public TCustomBaseLoader {
  ADV_CLASS(TVorlexLoader, TCustomBaseLoader)

  // Date order Y/M/D, zone "+00:00", content off, no outbound interfaces.
  TVorlexLoader();

  void GetFormatName(std::string& name) const override { name = "Vorlex"; }
  void GetDescription(std::string& text) const override {
    text = "Coursemeter, Q-Lyn, Pelgra, Brightel v3.1, Brightel v3.2";
  }
  // The inherited preparation; a Brightel format takes the content flag, a
  // Coursemeter format a copy of the outbound interfaces (editing the list
  // later changes only formats prepared after the edit).
  void PrepareFormat(TFormat& format) override;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

  // Whether Brightel hits carry their captured content.
  bool IsContent() const { return is_content_; }
  void SetIsContent(bool on) { is_content_ = on; }
  // The interfaces whose Coursemeter flows are outbound; owned, never none.
  TAdvStrings& Inputs() const { return *inputs_; }

 protected:
  ~TVorlexLoader() override;

 private:
  bool is_content_ = false;
  TRef<TAdvStrings> inputs_;
};
