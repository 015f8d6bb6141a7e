#pragma once

// The loader of the MailMarshal gateway's receiver and sender logs; dates
// are read year, month, day.

#include <cstdint>
#include <string>

#include "loader/DateFormatLoaders.h"

class TMailMarshalLoader : public TDateFormatLoader {
  ADV_CLASS(TMailMarshalLoader, TDateFormatLoader)

  TMailMarshalLoader();

  void GetFormatName(std::string& name) const override { name = "MailMarshal"; }
  void GetDescription(std::string& text) const override { text = "Receiver/Sender logs"; }
  // Mail only.
  uint32_t GetFieldMask() const override { return 2; }

 protected:
  ~TMailMarshalLoader() override = default;
};
