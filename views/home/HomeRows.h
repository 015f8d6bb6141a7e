#pragma once

// What the start page shows and how it answers, apart from its widgets: the
// rows (one per dock with a short description and live counts, the guide
// last), the type-ahead over the row names, the drop-down's items and what
// choosing one does and the guide links it knows. Qt-free; main thread
// only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct THomeRow {
  std::string name;
  std::string description;  // label markup
};

// The live figures the rows show.
struct THomeCounts {
  int32_t storages = 0;       // open storages
  int64_t storage_bytes = 0;  // their used size together
  int32_t size_unit = 2;      // the settings' "Metrics" size unit
  int32_t templates = 0;
  int32_t aliases = 0;
  int32_t profiles = 0;
  int32_t tasks = 0;
};

// The dock rows whose names are enabled dock names, in dock order, then the
// guide row.
std::vector<THomeRow> BuildHomeRows(const THomeCounts& counts);

// The picture of a row: the name's place among the main window's image
// names (the offered docks, then the guide).
int32_t HomeRowImage(std::string_view name);

// The row whose name begins with `text` (ASCII case ignored), searched from
// `row` (an invalid start is 0) onwards, wrapping to the first row; `row` is
// left on the match. False, with `row` unchanged, when none matches.
bool FindHomeRow(const std::vector<THomeRow>& rows, std::string_view text, int32_t& row);

// The drop-down item's description of a row: its text up to and including
// the first "." (all of it without one).
std::string HomeLocationDescription(std::string_view description);

// What choosing drop-down item `index` of `item_count` does.
struct THomeLocationChoice {
  enum class TKind : uint8_t { Root, Guide, Dock } kind = TKind::Root;
  std::string dock;  // for Dock: the row's name
};
THomeLocationChoice ChooseHomeLocation(const std::vector<THomeRow>& rows, int32_t index,
                                       int32_t item_count);

// The start page's own guide links (ASCII case ignored).
struct THomeGuideLink {
  enum class TKind : uint8_t {
    None,
    Import,
    Dock,
    Options,
    About,
    HideGuide,
    Tutorial
  } kind = TKind::None;
  std::string dock;  // for Dock
};
THomeGuideLink ClassifyHomeGuideLink(std::string_view link);
