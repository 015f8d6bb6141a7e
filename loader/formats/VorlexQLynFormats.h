#pragma once

// The Q-Lyn and Pelgra logs: the columns of the Microsoft Proxy native log
// (its map, status and protocol rules), always separated by ", " whatever
// separator the loader holds. Pelgra writes the same layout; detection
// takes such a log as Q-Lyn, so Pelgra is read when it is the loader's
// default format.

#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/formats/MicrosoftProxyFormats.h"

class TVorlexQLynFormat : public TMicrosoftProxyFormat {
  ADV_CLASS(TVorlexQLynFormat, TMicrosoftProxyFormat)
  ADV_FORMAT_NAME("Vorlex Q-Lyn")

  // A "," in the first 32 characters; never the head of a Brightel file
  // (a content file beside the log holds commas in its data).
  static bool Recognise(std::string_view head);

  // At every ", ", empty fields kept; no tunnel remapping.
  void Split(std::string_view line) override;

 protected:
  ~TVorlexQLynFormat() override = default;
};

class TVorlexPelgraFormat : public TVorlexQLynFormat {
  ADV_CLASS(TVorlexPelgraFormat, TVorlexQLynFormat)
  ADV_FORMAT_NAME("Vorlex Pelgra")

 protected:
  ~TVorlexPelgraFormat() override = default;
};
