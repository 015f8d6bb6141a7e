#pragma once

// TFormat: reads the records of one input as hits. A loader hands out one
// format per input (TLoader::FormatFor) and the import pulls hits from it
// (ImportProtocol.h). The loader library's formats derive from it; the
// program drives them through this class alone.

#include <cstdint>
#include <exception>
#include <string>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/persistence/AdvPersistents.h"
#include "foundation/support/AdvDates.h"

class THit;

ADV_EXCEPTION(EFormat, EAdvanced);

class TFormat : public TAdvPersistent {
  ADV_CLASS(TFormat, TAdvPersistent)
  ADV_RAISES(EFormat)

  // Added to every date-time the format produces, in days.
  double TimeOffset() const { return time_offset_; }
  void SetTimeOffset(double offset) { time_offset_ = offset; }

  // Raises EFormat with the method name "Error".
  [[noreturn]] virtual void Fail(const std::string& message);
  // What a format puts into a hit field the log leaves empty but the hit
  // must not: "<Unspecified>".
  virtual void GetUnspecified(std::string& text) const;
  virtual TDateTime AdjustDateTime(TDateTime value) const { return value + time_offset_; }
  virtual void Open() {}
  virtual void Close() {}
  // Called with a failure of one record; reading goes on after it.
  virtual void RecordException(const std::exception& /*failure*/) {}
  virtual void Reset() {}
  virtual void Commit() {}
  virtual void Resume() {}
  // True when the next record gave a hit; false for a record without one.
  virtual bool ReadHit(THit& /*hit*/) { return false; }
  // ReadHit, also giving the bytes the record took.
  virtual bool ReadHitCounted(THit& hit, int64_t& bytes);
  virtual bool More() { return false; }
  // The display name: the class name without a leading "T" and without a
  // trailing "Format" (any case). Shown in the settings and saved as a
  // loader's "Default".
  virtual void GetName(std::string& name) const;
  std::string Name() const {
    std::string name;
    GetName(name);
    return name;
  }

  // The display name a format class gets by the rule above.
  static std::string NameOfClass(const TAdvClassInfo& format_class);

 private:
  double time_offset_ = 0;
};
