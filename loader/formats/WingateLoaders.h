#pragma once

// The loader of Wingate's proxy log, dates month first.
//
// Stored form (tagged filer), after the date-format loader's keys:
//   "Table"       object, the requests waiting for their traffic (a sorted
//                 TAdvStringMatch: connection id to a status byte, 0 or 1,
//                 and the request), so an import after a reload still
//                 joins a request to its later traffic
//   "Traffic"     boolean, on: a request gives its hit with its traffic
//   "UseInternal" boolean, on: the internal byte columns are counted

#include <string>

#include "foundation/collections/AdvStringMatches.h"
#include "loader/DateFormatLoaders.h"

class TWingateLoader : public TDateFormatLoader {
  ADV_CLASS(TWingateLoader, TDateFormatLoader)

  TWingateLoader();

  void GetFormatName(std::string& name) const override { name = "Wingate"; }
  void GetDescription(std::string& text) const override { text = "Wingate v1,2,3,4,5"; }

  // Base, then a Wingate format gets the table and both flags.
  void PrepareFormat(TFormat& format) override;
  // The table emptied.
  void Reset() override;
  // The table and both flags of another Wingate loader.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

  TAdvStringMatch& Table() { return *table_; }
  bool Traffic() const { return traffic_; }
  void SetTraffic(bool traffic) { traffic_ = traffic; }
  bool UseInternal() const { return use_internal_; }
  void SetUseInternal(bool use_internal) { use_internal_ = use_internal; }

 protected:
  ~TWingateLoader() override = default;

 private:
  TRef<TAdvStringMatch> table_;
  bool traffic_ = true;
  bool use_internal_ = false;
};
