/*
 * Edits the items of an alias group and refuses those that AliasItemProblem objects to.
 * ValueProblem holds the single test, and PasteValues applies it line by line, so a bad line does
 * not hold back the good ones. The wildcards setting is read at each test, so a change affects
 * later checks only.
 */
#include "views/aliases/EditAliasFrames.h"

#include <QApplication>
#include <QClipboard>

#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/widgets/QtStrings.h"
#include "views/aliases/AliasDialogRules.h"

TfmeEditAlias::TfmeEditAlias(QWidget* parent) : TfmeEdit(parent) {
  setObjectName(QStringLiteral("fmeItems"));
  vewValues->setAccessibleName(QStringLiteral("Items"));
  vewValues->Columns()->GetColumn(0)->Header = "Items";
}

std::string TfmeEditAlias::ValueProblem(std::string_view text) const {
  return AliasItemProblem(text, wildcards_);
}

bool TfmeEditAlias::PasteValues() {
  const std::string pasted = ToStdString(QApplication::clipboard()->text());
  if (pasted.empty()) return false;
  std::string kept;
  std::string refusals;
  std::size_t start = 0;
  while (start < pasted.size()) {
    // Either character ends a line, so CR LF yields an extra empty one: "a\r\nb" is tested as "a",
    // "" and "b".
    std::size_t end = pasted.find_first_of("\r\n", start);
    if (end == std::string::npos) end = pasted.size();
    const std::string_view line(pasted.data() + start, end - start);
    if (const std::string problem = ValueProblem(line); !problem.empty()) {
      refusals += (refusals.empty() ? "" : "\r") + problem;
    } else {
      kept.append(line).push_back('\n');
    }
    start = end + 1;
  }
  const bool changed = Values().Paste(kept) > 0;
  if (!refusals.empty()) ShowInformation(refusals, 0);
  return changed;
}
