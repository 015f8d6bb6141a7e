/*
 * Runs a conversion step by step, turning exceptions into a failed flag and an error text, and
 * manages the new storage it writes. The calls go BeginConversion, then ConvertStep while
 * ConversionActive holds, then EndConversion, which runs after a failure as well. TUpgradeTarget
 * goes from Create through BeginWriting and WriteHit to Complete or Drop; an empty storage_ marks
 * it as not made or already finished, and makes both of those do nothing.
 */
#include "app/modules/ConversionUpgrades.h"

#include <exception>

#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/volumes/AfsEntities.h"
#include "model/hits/TalladorHits.h"
#include "model/storage/Storages.h"
#include "model/storage/Stores.h"

namespace {

std::string ConversionExceptionText(std::exception_ptr exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const EAdvanced& e) {
    return e.Reason();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

}  // namespace

// --- TConversionUpgrade ------------------------------------------------------------

std::string TConversionUpgrade::SourceTitle() const { return PathTitle(SourcePath()); }

void TConversionUpgrade::BeginConversion() {
  // Cleared before DoBegin, since Fail ignores a reason while the flag is set.
  failed_ = false;
  SetPosition(0);
  SetTotal(0);
  SetOutcome(false, "");
  try {
    DoBegin();
  } catch (...) {
    FailWithCurrent();
  }
}

bool TConversionUpgrade::ConversionActive() {
  if (failed_) return false;
  try {
    return DoActive();
  } catch (...) {
    FailWithCurrent();
    return false;
  }
}

void TConversionUpgrade::ConvertStep() {
  try {
    DoStep();
  } catch (...) {
    FailWithCurrent();
  }
}

void TConversionUpgrade::EndConversion() {
  // Read once, so that DoEnd and the outcome below agree even if a stop arrives while the target
  // is being completed.
  const bool stopped = Stopped();
  try {
    DoEnd(!failed_ && !stopped);
  } catch (...) {
    FailWithCurrent();
  }
  // Tested after DoEnd, because completing the target can itself fail.
  if (failed_) return;  // the error text is set
  if (stopped) {
    SetOutcome(false, Format("The upgrade of <b>%s</b> was cancelled.", {EncodeHTML(SourceTitle())}));
    return;
  }
  SetOutcome(true, "");
}

void TConversionUpgrade::Fail(const std::string& reason) {
  // The exchange lets one caller through: the first reason is kept and later ones are dropped.
  if (failed_.exchange(true)) return;
  SetOutcome(false, Format(FailurePattern(), {EncodeHTML(SourceTitle()), EncodeHTML(reason)}));
}

// Call it from a catch block only; elsewhere there is no current exception to rethrow.
void TConversionUpgrade::FailWithCurrent() { Fail(ConversionExceptionText(std::current_exception())); }

void TConversionUpgrade::TakeOutcome(const TConversionUpgrade& other) {
  // The other's message is already formatted and escaped, so it is taken as it is. A delegate that
  // was merely stopped passes nothing on.
  if (other.ConversionFailed() && !failed_.exchange(true)) SetOutcome(false, other.Message());
}

// --- TUpgradeTarget ----------------------------------------------------------------

TUpgradeTarget::TUpgradeTarget() = default;

TUpgradeTarget::~TUpgradeTarget() { Drop(false); }

void TUpgradeTarget::Create(const std::string& path, const std::string& product,
                            TAdvClass volume_class) {
  if (FileExists(path)) {
    throw EStorage(nullptr, "Create", "The file " + path + " already exists.");
  }
  TRef<TStorage> storage = MakeRef<TStorage>();
  storage->SetPath(path);
  storage->SetProduct(product);
  storage->SetVolume(TStorage::NewVolumeFor(path, volume_class).release());
  try {
    storage->CreateNew();
  } catch (...) {
    // The file did not exist: whatever CreateNew left of it is this run's.
    try {
      storage->Close();
    } catch (...) {
    }
    FileDelete(path);
    throw;
  }
  // Set after CreateNew has succeeded, so a failed Create leaves Created false and a later Drop
  // cannot delete a file that was there before.
  storage_ = std::move(storage);
  hit_ = MakeRef<TTalladorHit>();
  hit_->Clear();
}

void TUpgradeTarget::BeginWriting() {
  storage_->BeginUpdate();
  updating_ = true;
  store_ = MakeRef<THitStore>();
  store_->SetStorage(storage_.get());
  store_->SetVolume(storage_->Volume());
  store_->ForWriting();
}

void TUpgradeTarget::WriteHit() {
  store_->SelectDay(hit_->GetDayNumber());
  store_->WriteHit(*hit_);
}

void TUpgradeTarget::EndWriting() {
  // Moved out first: if Close raises, a second call skips the store and still ends the update,
  // which is how Drop cleans up after Complete.
  TRef<THitStore> store = std::move(store_);
  if (store) store->Close();
  if (updating_) {
    updating_ = false;
    storage_->EndUpdate();
  }
}

void TUpgradeTarget::Complete() {
  if (!storage_) return;
  try {
    EndWriting();
    // The recount needs all hits written, and must precede Save to be part of the file.
    storage_->RebuildPeriods();
    storage_->Save();
  } catch (...) {
    Drop(false);
    throw;
  }
  TRef<TStorage> storage = std::move(storage_);
  storage->Close();
}

void TUpgradeTarget::CompleteOrRemove() {
  if (!storage_) return;
  // Copied now, because storage_ is empty by the time Complete raises.
  const std::string path = storage_->Path();
  try {
    Complete();
  } catch (...) {
    FileDelete(path);
    throw;
  }
}

void TUpgradeTarget::Drop(bool remove) {
  if (!storage_) return;
  try {
    EndWriting();
  } catch (...) {
    // Dropped: what the store could not write is gone with it.
  }
  TRef<TStorage> storage = std::move(storage_);
  store_ = nullptr;
  updating_ = false;
  try {
    storage->Close();
  } catch (...) {
  }
  // Deleted after the close; the local reference keeps the path readable.
  if (remove) FileDelete(storage->Path());
}
