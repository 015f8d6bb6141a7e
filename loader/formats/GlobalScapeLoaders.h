#pragma once

// The loader of the GlobalSCAPE secure FTP server's logs.

#include <string>

#include "loader/DateFormatLoaders.h"

class TGlobalScapeLoader : public TDateFormatLoader {
  ADV_CLASS(TGlobalScapeLoader, TDateFormatLoader)

  // Dates "Y/M/D".
  TGlobalScapeLoader();

  void GetFormatName(std::string& name) const override { name = "GlobalSCAPE"; }
  void GetDescription(std::string& text) const override { text = "Secure FTP"; }

 protected:
  ~TGlobalScapeLoader() override = default;
};
