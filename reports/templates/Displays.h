#pragma once

// The displays of report elements: a table of chosen columns, a chart, and
// the overview that lists further summaries side by side for a branch's rows.
//
// Stored form (Define): "Visible" Boolean, then per class
//   TTableDisplay     "Columns" Object (TAdvBooleans, the shown columns)
//   TChartDisplay     "View3D" Boolean, "Style" Enumerated, "Versus" Integer
//                     (the column charted), "Keep" Integer (bars or slices)
//   TOverviewDisplay  "Summaries" Object (TOverviewSelects), "Primaries"
//                     Boolean, "Overalls" Boolean
// Files of older versions hold the overview's "Summaries" as a TStringSet of
// summary names, read as pairs without an alias.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvStringMatches.h"
#include "foundation/persistence/AdvPersistents.h"

class TAdvBooleans;

class TDisplay : public TAdvPersistent {
  ADV_CLASS(TDisplay, TAdvPersistent)

  TDisplay() = default;

  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }

  // Whether the display shows anything; Visible in the base.
  virtual bool IsVisible() const { return visible_; }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  bool visible_ = true;
};

class TTableDisplay : public TDisplay {
  ADV_CLASS(TTableDisplay, TDisplay)

  TTableDisplay();

  // The shown columns, by column index. Owned.
  TAdvBooleans& Columns() const { return *columns_; }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TTableDisplay() override;

 private:
  TRef<TAdvBooleans> columns_;
};

class TChartDisplay : public TDisplay {
  ADV_CLASS(TChartDisplay, TDisplay)

  TChartDisplay() = default;

  bool View3D = true;
  uint8_t Style = 1;
  // The column charted.
  int32_t Versus = 2;
  // Bars or slices drawn.
  int32_t Keep = 25;

  // Visible and Keep above 0.
  bool IsVisible() const override { return Visible() && Keep > 0; }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
};

// Pairs of a summary name (key) and an alias name (value, empty for none).
class TOverviewSelects : public TAdvStringMatch {
  ADV_CLASS(TOverviewSelects, TAdvStringMatch)

  TOverviewSelects() = default;

  // Adds the pair; a pair already present answers its place instead.
  int32_t Add(std::string_view key, std::string_view value) override;
  // The name, and " (" alias ")" when the pair has an alias.
  std::string GetCaption(int32_t index) const;
};

class TOverviewDisplay : public TDisplay {
  ADV_CLASS(TOverviewDisplay, TDisplay)

  TOverviewDisplay();

  // Owned.
  TOverviewSelects& Summaries() const { return *summaries_; }
  bool Primaries = true;
  bool Overalls = true;

  // Visible, one of Primaries and Overalls, and an overview summary.
  bool IsVisible() const override;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TOverviewDisplay() override;

 private:
  // Reads "Summaries" in either stored form into the held list.
  void ReadSummaries(TAdvFiler& filer);

  TRef<TOverviewSelects> summaries_;
};
