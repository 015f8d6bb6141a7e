#pragma once

// The loader of the MDaemon mail server's logs: the statistics log, the
// session logs of versions 7 and 8 and the older log; dates are read year,
// month, day.
//
// Stored form (tagged filer), after the date-format loader's keys:
//   "IsSubject"           boolean: the older log is read as header lines
//   "EntryTypeSMTP"       boolean: which entry kinds of the session logs
//   "EntryTypeAntiVirus"  are read; settings stored before these existed
//   "EntryTypeCompact"    end after "IsSubject" and read as all on
//   "EntryTypeRAW"

#include <cstdint>
#include <string>

#include "loader/DateFormatLoaders.h"

class TMDaemonLoader : public TDateFormatLoader {
  ADV_CLASS(TMDaemonLoader, TDateFormatLoader)

  // Formats in detection order: statistics, versions 7 and 8, the older
  // log.
  TMDaemonLoader();

  void GetFormatName(std::string& name) const override { name = "MDaemon"; }
  void GetDescription(std::string& text) const override { text = "MDaemon v3, 4, 5, 6, 7"; }
  // Mail only.
  uint32_t GetFieldMask() const override { return 2; }

  // The inherited preparation; then the older log's format takes
  // IsSubject, and the session logs' format the entry kinds too.
  void PrepareFormat(TFormat& format) override;
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

  bool IsSubject = true;
  bool EntryTypeSMTP = true;
  bool EntryTypeAntiVirus = true;
  bool EntryTypeCompact = true;
  bool EntryTypeRAW = true;

 protected:
  ~TMDaemonLoader() override = default;
};
