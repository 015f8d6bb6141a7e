/*
 * Offers a summary and, with the box ticked, an alias group, and remembers both by name.
 * UpdateControls passes the remembered names and the tick to ChooseSummary, then fills both lists
 * from the answer and takes the settled names back. A choice by the user stores the new name and
 * goes through DoChange, which refills before it calls OnChange. The two setters don't refill, so
 * a caller sets the summary, then the alias, and then calls UpdateControls.
 */
#include "views/drilldowns/SummaryChoiceFrames.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "foundation/gui/Colors.h"
#include "foundation/gui/QtColors.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "views/drilldowns/SummaryChoices.h"
#include "views/options/DataDrilldowns.h"

namespace {

constexpr int kSummaryChoiceRows = 12;

QIcon SummaryChoiceIcon(int32_t image) {
  const QPixmap picture = dmDrilldowns().Image(image);
  // A missing picture gives an empty icon, and the entry shows its text alone.
  return picture.isNull() ? QIcon() : QIcon(picture);
}

}  // namespace

TfmeSummaries::TfmeSummaries(QWidget* parent)
    : TfmeTallador(parent),
      lblSummaries(new QLabel(QStringLiteral("&Summaries"), this)),
      cboSummaries(new QComboBox(this)),
      chkAliases(new QCheckBox(QStringLiteral("&Aliases"), this)),
      cboAliases(new QComboBox(this)) {
  setObjectName(QStringLiteral("fmeSummaries"));
  lblSummaries->setObjectName(QStringLiteral("lblSummaries"));
  lblSummaries->setBuddy(cboSummaries);
  cboSummaries->setObjectName(QStringLiteral("cboSummaries"));
  cboSummaries->setAccessibleName(QStringLiteral("Summaries"));
  chkAliases->setObjectName(QStringLiteral("chkAliases"));
  cboAliases->setObjectName(QStringLiteral("cboAliases"));
  cboAliases->setAccessibleName(QStringLiteral("Alias group"));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblSummaries, 0, 0);
  layout->addWidget(cboSummaries, 0, 1);
  layout->addWidget(chkAliases, 1, 0);
  layout->addWidget(cboAliases, 1, 1);
  layout->setColumnStretch(1, 1);
}

TfmeSummaries::~TfmeSummaries() = default;

void TfmeSummaries::Initialise() {
  TfmeTallador::Initialise();
  // The drop-downs share the lists' pale background.
  for (QComboBox* box : {cboSummaries, cboAliases}) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, ToQColor(static_cast<TColor>(0xFFF0F0)));
    box->setPalette(palette);
  }
  // Any change of the entry counts, the user's or a caller's; the frame's
  // own refill is passed over.
  connect(cboSummaries, &QComboBox::currentIndexChanged, this, [this] {
    GuardQtCall("TfmeSummaries.cboSummariesChange", [this] { cboSummariesChange(); });
  });
  connect(cboAliases, &QComboBox::currentIndexChanged, this, [this] {
    GuardQtCall("TfmeSummaries.cboAliasesChange", [this] { cboAliasesChange(); });
  });
  // Listens to clicked, not toggled, so the setChecked in SetAliasName does not set off DoChange.
  connect(chkAliases, &QCheckBox::clicked, this,
          [this] { GuardQtCall("TfmeSummaries.DoChange", [this] { DoChange(); }); });
}

void TfmeSummaries::UpdateControls() {
  const TSummaryChoice choice = ChooseSummary(drilldowns_, catalogue_, summary_name_, alias_name_,
                                              chkAliases->isChecked());
  // Clearing, adding and selecting below all emit currentIndexChanged. Without this flag the
  // handlers would overwrite the remembered names half-way and call UpdateControls again.
  filling_ = true;
  cboSummaries->clear();
  for (std::size_t i = 0; i < choice.summaries.size(); ++i) {
    // The images run parallel to the summaries, so ChooseSummary must supply one for each.
    cboSummaries->addItem(SummaryChoiceIcon(choice.images[i]), ToQString(choice.summaries[i]));
  }
  cboSummaries->setMaxVisibleItems(kSummaryChoiceRows);
  cboSummaries->setCurrentIndex(choice.summary_index);
  // Takes over the name ChooseSummary settled on, so that the remembered name and the list agree.
  summary_name_ = choice.summary_name;
  cboAliases->clear();
  for (const std::string& alias : choice.aliases) {
    // Every alias carries the picture of the chosen summary.
    cboAliases->addItem(SummaryChoiceIcon(choice.summary_image), ToQString(alias));
  }
  // Room for all aliases without scrolling, and for one line when there are none.
  cboAliases->setMaxVisibleItems(std::max(1, cboAliases->count()));
  cboAliases->setCurrentIndex(choice.alias_index);
  alias_name_ = choice.alias_name;
  chkAliases->setEnabled(choice.aliases_enabled);
  cboAliases->setEnabled(choice.alias_list_enabled);
  filling_ = false;
}

void TfmeSummaries::SetSummaryName(std::string_view name) { summary_name_.assign(name); }

void TfmeSummaries::SetAliasName(std::string_view name) {
  alias_name_.assign(name);
  // Depends on summary_name_, so SetSummaryName has to come first. An alias that doesn't apply
  // unticks the box, but its name stays remembered.
  chkAliases->setChecked(AliasAppliesTo(catalogue_, summary_name_, alias_name_));
}

std::string TfmeSummaries::GetAliasName() const {
  // Unticking hides the name from callers without forgetting it, so it is still there for
  // ChooseSummary when the box is ticked again.
  return chkAliases->isChecked() ? alias_name_ : std::string();
}

void TfmeSummaries::DoChange() {
  // The refill comes first, so that OnChange reads settled names.
  UpdateControls();
  if (OnChange) OnChange();
}

void TfmeSummaries::cboSummariesChange() {
  if (filling_) return;
  // Index -1 means that nothing is selected, which is stored as an empty name.
  summary_name_ = cboSummaries->currentIndex() >= 0 ? ToStdString(cboSummaries->currentText())
                                                    : std::string();
  DoChange();
}

void TfmeSummaries::cboAliasesChange() {
  if (filling_) return;
  // Only the name changes here; the tick stays as it was.
  alias_name_ =
      cboAliases->currentIndex() >= 0 ? ToStdString(cboAliases->currentText()) : std::string();
  DoChange();
}
