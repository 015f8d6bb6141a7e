#pragma once

// The loader of the FTP server's transfer logs: dates day first.

#include <string>

#include "loader/DateFormatLoaders.h"

class TProFTPLoader : public TDateFormatLoader {
  ADV_CLASS(TProFTPLoader, TDateFormatLoader)

  TProFTPLoader();

  void GetFormatName(std::string& name) const override { name = "ProFTP"; }
  void GetDescription(std::string& text) const override { text = "ProFTP"; }

 protected:
  ~TProFTPLoader() override = default;
};
