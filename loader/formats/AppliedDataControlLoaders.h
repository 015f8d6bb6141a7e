#pragma once

// The loader of the Applied Data Control gateway's syslog lines.

#include <string>

#include "loader/DateFormatLoaders.h"

class TAppliedDataControlLoader : public TDateFormatLoader {
  ADV_CLASS(TAppliedDataControlLoader, TDateFormatLoader)

  TAppliedDataControlLoader();

  void GetFormatName(std::string& name) const override { name = "Applied Data Control"; }
  void GetDescription(std::string& text) const override { text = "Applied Data Control"; }

 protected:
  ~TAppliedDataControlLoader() override = default;
};
