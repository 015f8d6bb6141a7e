#pragma once

// TToolbarSettings: the toolbar choices the settings keep. Captions 1 shows
// the captions of the summaries dock's chart toolbar; Location and Size are
// stored for the toolbars that place and size themselves by them.
//
// Stored form (Define): "Location", "Size", "Captions", each Enumerated.

#include <cstdint>

#include "foundation/persistence/AdvPersistents.h"

class TToolbarSettings : public TAdvPersistent {
  ADV_CLASS(TToolbarSettings, TAdvPersistent)

  TToolbarSettings() = default;

  uint8_t Location = 1;
  uint8_t Size = 1;
  uint8_t Captions = 0;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
};
