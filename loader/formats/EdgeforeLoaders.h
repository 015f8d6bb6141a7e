/*
 * Declares a loader that adds only its names and a constructor to its base; the protected
 * destructor keeps outside code from deleting it directly.
 */
#pragma once

// The loader of the Edgefore firewall's connection log.

#include <string>

#include "loader/DateFormatLoaders.h"

class TEdgeforeLoader : public TDateFormatLoader {
  ADV_CLASS(TEdgeforeLoader, TDateFormatLoader)

  TEdgeforeLoader();

  void GetFormatName(std::string& name) const override { name = "Edgefore"; }
  void GetDescription(std::string& text) const override { text = "Edgefore Firewall"; }

 protected:
  ~TEdgeforeLoader() override = default;
};
