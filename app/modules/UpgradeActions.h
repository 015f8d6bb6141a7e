#pragma once

// TUpgradeAction: the conversion of an old storage or data file into a new
// storage, which the storages module (and the upgrade wizard) runs as an
// action engine while the main thread polls it: Ready, Initialise, Execute
// while Active, Finalise. The engine has one action, whose worker runs the
// conversion's own steps:
//
//   BeginConversion; ConvertStep while ConversionActive and not stopped;
//   EndConversion (also after a step raised, and after Stop)
//
// so a long conversion neither blocks the window nor waits for an idle step
// per hit. Stop ends the worker after its current step; the conversion's
// EndConversion then sees Stopped() and gives up its partial target. The
// conversions record their outcome (SetOutcome) on the worker; it is read
// after Finalise, which joins it. Position and Total are read by the owner
// while the worker runs: descendants keep their counters atomic.
//
// The readers of the older forms derive from it; this unit holds only what
// the storages module asks of them.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/threads/ActionEngines.h"

class TUpgradeAction : public TActionEngine {
  ADV_CLASS(TUpgradeAction, TActionEngine)

  // One action: the worker of the conversion's steps.
  TUpgradeAction();

  // The old file and the new storage it is written to.
  const std::string& SourcePath() const { return source_path_; }
  const std::string& TargetPath() const { return target_path_; }
  void SetPaths(std::string_view source, std::string_view target) {
    source_path_.assign(source);
    target_path_.assign(target);
  }
  // What a new storage is made with: the product title in its header and
  // its volume class (none: the storage's default). The storages module
  // gives those of its open storages.
  const std::string& Product() const { return product_; }
  TAdvClass VolumeClass() const { return volume_class_; }
  void SetNewStorage(std::string_view product, TAdvClass volume_class) {
    product_.assign(product);
    volume_class_ = volume_class;
  }

  // The new storage's file name for an old file of that base name (no
  // folder, no extension): "Upgraded <base name>.Storage"; the storages
  // module puts a name without a folder into the storages folder.
  virtual std::string TargetFor(std::string_view base_name) const;
  // The status text while it runs, with "%s" for the old file's name.
  virtual std::string DescriptionPattern() const { return "Upgrading <b>%s</b> ..."; }
  // Whether the last run converted the file, and why not.
  bool Succeeded() const { return succeeded_; }
  const std::string& Message() const { return message_; }

  // Both paths are set.
  bool Ready() override { return !source_path_.empty() && !target_path_.empty(); }
  // Starts the conversion's worker.
  void Initialise() override { inherited::Initialise(); }
  // Waits for the worker (which catches what the conversion raises).
  void Finalise() override { inherited::Finalise(); }
  // The worker runs and the engine was not stopped.
  bool Active() override { return inherited::Active(); }

  // The conversion's own counters (0 in the base), not the action's.
  int64_t Position() override { return 0; }
  int64_t Total() override { return 0; }

  // The conversion's steps, on the worker (see above); nothing in the base.
  virtual void BeginConversion() {}
  virtual bool ConversionActive() { return false; }
  virtual void ConvertStep() {}
  virtual void EndConversion() {}

 protected:
  void SetOutcome(bool succeeded, std::string_view message) {
    succeeded_ = succeeded;
    message_.assign(message);
  }

 private:
  std::string source_path_;
  std::string target_path_;
  std::string product_;
  TAdvClass volume_class_ = nullptr;
  bool succeeded_ = false;
  std::string message_;
};
