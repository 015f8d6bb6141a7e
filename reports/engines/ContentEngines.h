#pragma once

// What the report module asks of the content engine of the program core,
// which decodes a hit's captured content for the preview pane or saves it
// to a file. The program core makes the engine and gives it to the module.
//
// Threads: as any action engine (ActionEngines.h).

#include <string>

#include "foundation/threads/ActionEngines.h"

class TMetrics;
class TStorages;
class TTalladorHit;

class TContentEngineBase : public TActionEngine {
  ADV_ABSTRACT_CLASS(TContentEngineBase, TActionEngine)

  // The next run: the size units of the settings, the open storages (where
  // the hit's storage is found) and the hit, all borrowed until the run
  // ends; the file to write; preview: render for display rather than copy
  // the content as it was captured.
  virtual void SetRequest(const TMetrics* metrics, TStorages* storages, TTalladorHit* hit,
                          const std::string& file, bool preview) = 0;
  // An action of the last run failed.
  virtual bool Failed() const = 0;
};
