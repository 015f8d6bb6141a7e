#pragma once

// The loader of Interquick's proxy log, dates month first.
//
// It owns the table of requests waiting for their traffic for its whole
// life: neither stored (the stored form is the date-format loader's keys
// alone) nor emptied by Reset, so a request read before a reset still
// joins its later traffic while the program runs.

#include <string>

#include "foundation/collections/AdvStringMatches.h"
#include "loader/DateFormatLoaders.h"

class TInterquickLoader : public TDateFormatLoader {
  ADV_CLASS(TInterquickLoader, TDateFormatLoader)

  TInterquickLoader();

  void GetFormatName(std::string& name) const override { name = "Interquick"; }
  void GetDescription(std::string& text) const override { text = "Interquick"; }

  // Base, then a Wingate-style format gets the table with its traffic
  // joining on; its other option keeps the format's own value.
  void PrepareFormat(TFormat& format) override;

  TAdvStringMatch& Table() { return *table_; }

 protected:
  ~TInterquickLoader() override = default;

 private:
  TRef<TAdvStringMatch> table_;
};
