#pragma once

// The loaders of the IIS web service (W3C and native logs) and of its SMTP
// service.

#include <string>

#include "loader/CustomLoaders.h"

class TMicrosoftIISLoader : public TCustomBaseLoader {
  ADV_CLASS(TMicrosoftIISLoader, TCustomBaseLoader)

  // Separator ", "; W3C is tried before native.
  TMicrosoftIISLoader();

  void GetFormatName(std::string& name) const override { name = "Microsoft IIS"; }
  void GetDescription(std::string& text) const override { text = "IIS Native, W3C"; }

 protected:
  ~TMicrosoftIISLoader() override = default;
};

class TMicrosoftIISSMTPLoader : public TCustomBaseLoader {
  ADV_CLASS(TMicrosoftIISSMTPLoader, TCustomBaseLoader)

  TMicrosoftIISSMTPLoader();

  void GetFormatName(std::string& name) const override { name = "Microsoft IIS SMTP"; }
  void GetDescription(std::string& text) const override { text = "IIS SMTP"; }
  // Mail only.
  uint32_t GetFieldMask() const override { return 2; }

 protected:
  ~TMicrosoftIISSMTPLoader() override = default;
};
