// The descriptions of report elements: what the selection keeps, in words.

#include "reports/templates/Elements.h"

#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvStrings.h"
#include "model/ModelContext.h"
#include "model/selection/Metrics.h"
#include "model/summaries/Selections.h"
#include "reports/templates/Displays.h"

namespace {

// The measure codes of a selection's column.
enum : int32_t {
  // The order of the codes matters: GetDescription treats kHits and above as measures whose words
  // follow a threshold.
  kRank = 0,
  kName = 1,
  kHits = 2,
  kIncoming = 3,
  kOutgoing = 4,
  kTotal = 5,
  kDownloadTime = 6,
  kBrowsingTime = 7,
  kCostBySize = 8,
  kCostByTime = 9
};

const TMetrics& SettingsMetrics() {
  if (const TMetrics* metrics = ModelContext().ApplicationMetrics()) return *metrics;
  // Created on first use and never destroyed, so the returned reference stays valid until the
  // program ends.
  static const TMetrics& defaults = *new TMetrics();
  return defaults;
}

// The words of a measure; empty for a column that is no measure.
std::string MeasureWords(int32_t column, const std::string& summaries) {
  switch (column) {
    case kRank: return "rank";
    // Uses the summary class name, even when an alias group is applied.
    case kName: return StringLower(summaries);
    case kHits: return "hits";
    case kIncoming: return "incoming traffic";
    case kOutgoing: return "outgoing traffic";
    case kTotal: return "total traffic";
    case kDownloadTime: return "download time";
    case kBrowsingTime: return "browsing time";
    case kCostBySize: {
      const TCostSize& cost = SettingsMetrics().CostSize();
      return "cost based on " + RealToStringCurrency(cost.Multiplier, 2) + " " +
             std::string(SizeUnitShortName(cost.Metric));
    }
    case kCostByTime: return "cost based on duration";
    // The empty result tells GetDescription to leave the words out altogether.
    default: return {};
  }
}

// A threshold in the form of its measure.
std::string ThresholdText(int32_t column, double value) {
  const TMetrics& metrics = SettingsMetrics();
  switch (column) {
    case kHits:
      // The cast drops any fraction: a threshold of 99.9 hits is shown as 99. Sizes and times are
      // cut the same way.
      return FormatCount(static_cast<int64_t>(value));
    case kIncoming:
    case kOutgoing:
    case kTotal:
      return FormatSizeWithUnit(metrics.SizeUnit, static_cast<int64_t>(value));
    case kDownloadTime:
    case kBrowsingTime:
      return FormatTimeWithUnit(metrics.TimeUnit, static_cast<int64_t>(value));
    case kCostBySize:
    case kCostByTime:
      return RealToStringCurrency(value, 2);
    default:
      return RealToStringNumber(value, 0);
  }
}

std::string Joined(const TAdvStrings& texts) {
  std::string joined;
  for (int32_t i = 0; i < texts.Count(); ++i) {
    if (i > 0) joined += ", ";
    joined += texts.GetString(i);
  }
  return joined;
}

// ASCII letters only, as the rest of the title may be a name.
std::string LowerAsciiLetters(std::string text) {
  // Bytes outside A to Z pass unchanged, so accented letters in UTF-8 text keep their case and
  // their encoding.
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

// Builds the text in two steps: the title in lower case, then a suffix chosen by the selection's
// style. A Name set on the element is lowered too, as GetTitle prefers it.
void TElement::GetDescription(std::string& text) const {
  if (!Parent()) {
    text = "Organization";
    return;
  }
  GetTitle(0, text);
  // Lowered before the suffix is added, so selected names and filters keep their own case.
  text = LowerAsciiLetters(std::move(text));
  const TSelection& selection = Selection();
  const int32_t column = selection.Column();
  switch (selection.Style()) {
    case TSelectionStyle::TopOrBottom: {
      const std::string words = MeasureWords(column, Summaries());
      // Column 2 turns "top 10 users" into "top 10 users by hits".
      if (!words.empty()) text += " by " + words;
      break;
    }
    case TSelectionStyle::Selected:
      text += " (" + Joined(selection.Names()) + ")";
      break;
    case TSelectionStyle::Matched:
      text += " (" + Joined(selection.Filters()) + ")";
      break;
    case TSelectionStyle::Filtered: {
      text += " with more than " + ThresholdText(column, selection.Value());
      // For the rank and name columns the number stands alone. Column 2 with the value 100 gives "
      // with more than 100 hits".
      if (column >= kHits) {
        const std::string words = MeasureWords(column, Summaries());
        if (!words.empty()) text += " " + words;
      }
      break;
    }
    case TSelectionStyle::All:
      break;
  }
}

void TBranchElement::GetDescription(std::string& text) const {
  std::string description;
  // Called by class name, as a plain call would come back to this override. The root gives
  // "Organization" here too, so its text is "Drilldown of Organization" while the overview is
  // hidden.
  TElement::GetDescription(description);
  text = (Overview().IsVisible() ? "Overview of " : "Drilldown of ") + description;
}
