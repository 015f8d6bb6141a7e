/*
 * Fills the two tables that sum up a collection: its totals and its leading items by measure.
 * Build on either table notes the row count, lets the collection add its rows and then completes
 * only the new ones, so one table can take several collections in turn. Leaders are found in a
 * single pass that compares each item with the current tie. SetupColumns then prunes or sorts the
 * rows, and GetText formats the row at RowIndex with the metrics of that moment.
 */
#include "model/summaries/Overviews.h"

#include <utility>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"
#include "model/summaries/SummaryViews.h"

namespace {

std::string CountText(int64_t count) { return RealToStringNumber(static_cast<double>(count), 0); }

// The casts are unchecked, so this may only sort lists whose members are summaries.
int32_t CompareMemberNames(const TAdvObject* a, const TAdvObject* b) {
  return StringCompareInsensitive(static_cast<const TSummary*>(a)->GetName(),
                                  static_cast<const TSummary*>(b)->GetName());
}

void SetupOverviewColumns(TAdvColumns& columns) {
  // Clearing first lets the setup run again without piling up columns.
  columns.Clear();
  for (const char* title : {"Type", "Value"}) {
    TAdvColumn* column = columns.AddColumn();
    column->SetTitle(title);
    column->SetWidth("50%");
  }
  columns.SetShowFooter(false);
}

}  // namespace

std::string FormatOverviewValue(const TMetrics& metrics, uint8_t kind, int64_t value) {
  switch (kind) {
    case 0:
    case 1:
    case 2:
      return FormatSizeWithUnit(metrics.SizeUnit, value);
    case 3:
      return FormatTimeWithUnit(metrics.TimeUnit, value);
    case 4:
      return FormatCountColumn(metrics.HitsFormat, value);
    case 5:
      return metrics.CostSize().FormatCost(value);
    case 6:
      return metrics.CostTime().FormatCost(value);
    default:
      return CountText(value);
  }
}

// ---- TPrimary

template <class CompareFn, class TakeFn>
void TPrimary::ConsiderWith(TSummary& item, CompareFn&& compare, TakeFn&& take) {
  if (Count() == 0) {
    take(item);
    return;
  }
  // The members are all tied, so comparing with the first is enough. For values 5, 7, 7, 3 the
  // list holds the 5, drops it for the first 7, adds the second 7 and ignores the 3.
  const int32_t compared = compare(item, *Member(0));
  if (compared < 0) return;
  if (compared > 0) Clear();
  take(item);
}

void TPrimary::Consider(TSummary& item) {
  if (!Compare) return;
  // Links the collection's own item; TViewPrimary adds a clone instead.
  ConsiderWith(item, Compare, [this](TSummary& taken) { Add(AdvLink(&taken)); });
}

void TPrimary::Build(TSummaries& collection) {
  // With a single item there is no contest, so the wording changes but the measure is kept: "Most
  // active %s by hits" becomes "Only active %s by hits". This has to happen while the "%s" is
  // still in the caption.
  if (collection.GetCount() == 1) {
    const std::size_t by = Caption.find(" by ");
    Caption = "Only active %s" + (by == std::string::npos ? std::string() : Caption.substr(by));
  }
  const std::string noun = StringLower(collection.GetNoun());
  // This uses up the "%s", so a row should be built only once. The caption takes the singular
  // noun, while the text for many ties below uses the plural.
  Caption = Format(Caption, {StringSingular(noun)});

  Clear();
  collection.First();
  if (collection.More()) {
    // The first item enters without a comparison, so a row lacking Compare still shows one member.
    if (TSummary* first = collection.Next()) Add(AdvLink(first));
  }
  while (collection.More()) {
    if (TSummary* item = collection.Next()) Consider(*item);
  }
  // The collection's order means nothing to a reader: the tied names are
  // listed alphabetically.
  SortedBy(CompareMemberNames);
  // Up to five tied names are listed; six give a text such as "6 users were equal."
  if (Count() > 5) {
    ValueText = CountText(Count()) + " " + noun + " were equal.";
    return;
  }
  ValueText.clear();
  for (int32_t i = 0; i < Count(); ++i) {
    if (i > 0) ValueText += ", ";
    ValueText += Member(i)->GetName();
  }
}

// ---- TViewPrimary

void TViewPrimary::Consider(TSummary& item) {
  if (!Comparer) return;
  ConsiderWith(item, Comparer, [this](TSummary& taken) { Add(AdvClone(&taken)); });
}

// ---- TPrimaries

std::string TPrimaries::GetText(int32_t column) {
  const TPrimary& row = *GetPrimary(RowIndex());
  if (column == 0) return row.Caption;
  if (column != 1) return {};
  if (row.Value <= 0) return row.ValueText;
  return row.ValueText + " (" + FormatOverviewValue(Metrics(), row.Kind, row.Value) + ")";
}

void TPrimaries::SetupColumns() {
  // Runs backwards so that a deletion does not shift the rows still to be checked.
  for (int32_t i = GetCount() - 1; i >= 0; --i) {
    if (GetPrimary(i)->Count() == 0) DeleteRow(i);
  }
  for (int32_t i = 0; i < GetCount(); ++i) GetPrimary(i)->SortedBy(CompareMemberNames);
  SetupOverviewColumns(*Columns());
}

void TPrimaries::Build(TSummaries& collection) {
  // Rows from earlier collections are skipped, as their captions are already filled in and their
  // members belong to another collection.
  const int32_t first_new = GetCount();
  collection.AddPrimaries(*this);
  for (int32_t i = first_new; i < GetCount(); ++i) GetPrimary(i)->Build(collection);
}

void TPrimaries::Add(TItemCompare compare, std::string_view caption, uint8_t kind, int64_t value) {
  // A row for a hidden kind is never created, so Build does not scan the collection for it.
  if (!Metrics().Shows(kind)) return;
  auto primary = MakeRef<TPrimary>();
  primary->Compare = compare;
  primary->Caption.assign(caption);
  primary->Kind = kind;
  primary->Value = value;
  AddRow(primary.get());
}

// ---- TOverall

void TOverall::Prepare(TSummaries& collection) {
  // Only the number-of-items row has a noun to fill in; the others keep the caption and value they
  // were added with.
  if (Kind != 7) return;
  Value = collection.GetCount();
  Caption = Format(Caption, {StringLower(collection.GetNoun())});
}

// ---- TOveralls

std::string TOveralls::GetText(int32_t column) {
  const TOverall& row = *GetOverall(RowIndex());
  if (column == 0) return row.Caption;
  if (column != 1) return {};
  if (!row.Text.empty()) return row.Text;
  return FormatOverviewValue(Metrics(), row.Kind, row.Value);
}

void TOveralls::SetupColumns() {
  Sort(0, 1);
  SetupOverviewColumns(*Columns());
}

void TOveralls::Sort(int32_t column, int32_t direction) {
  if (column != 0) return;
  // The order goes through the virtual CompareCaption, so a subclass can change it. The duplicate
  // check does not use it and keeps its own comparison.
  SortRows(direction, [this](const TAdvObject* a, const TAdvObject* b) {
    return CompareCaption(*static_cast<const TOverall*>(a), *static_cast<const TOverall*>(b));
  });
}

void TOveralls::InsertRow(int32_t index, TAdvObject* object) {
  auto* overall = AdvCast<TOverall>(object);
  // Captions are compared as they stand at insertion. A kind 7 caption that still holds its "%s"
  // therefore differs from an earlier one already filled in by Prepare, and a second collection
  // can add its own count row.
  if (overall && HasCaption(overall->Caption)) return;
  inherited::InsertRow(index, object);
}

int32_t TOveralls::CompareCaption(const TOverall& a, const TOverall& b) const {
  return StringCompareInsensitive(a.Caption, b.Caption);
}

void TOveralls::AddText(std::string_view caption, std::string_view text) {
  auto overall = MakeRef<TOverall>();
  overall->Caption.assign(caption);
  overall->Text.assign(text);
  AddRow(overall.get());
}

void TOveralls::Add(std::string_view caption, uint8_t kind, int64_t value) {
  // A number-of-items row must also arrive with a positive value to get in, although Prepare then
  // replaces that value with the collection's count.
  if (!Metrics().Shows(kind) || value <= 0) return;
  auto overall = MakeRef<TOverall>();
  overall->Caption.assign(caption);
  overall->Kind = kind;
  overall->Value = value;
  AddRow(overall.get());
}

int32_t TOveralls::IndexOfCaption(std::string_view caption) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (StringCompareInsensitive(GetOverall(i)->Caption, caption) == 0) return i;
  }
  return -1;
}

void TOveralls::Build(TSummaries& collection) {
  const int32_t first_new = GetCount();
  collection.AddOveralls(*this);
  // Starting at the first new row keeps Prepare from giving an earlier collection's count row the
  // count of this one.
  for (int32_t i = first_new; i < GetCount(); ++i) GetOverall(i)->Prepare(collection);
}
