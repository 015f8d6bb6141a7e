/*
 * Declares a date-format loader that adds only its names and, in its constructor, the format to
 * read with; other behaviour is inherited.
 */
#pragma once

// The loader of Netintact's PacketLogic connection export.

#include <string>

#include "loader/DateFormatLoaders.h"

class TNetintactLoader : public TDateFormatLoader {
  ADV_CLASS(TNetintactLoader, TDateFormatLoader)

  TNetintactLoader();

  void GetFormatName(std::string& name) const override { name = "Netintact"; }
  void GetDescription(std::string& text) const override { text = "PacketLogic"; }

 protected:
  ~TNetintactLoader() override = default;
};
