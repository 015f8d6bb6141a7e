/*
 * Binds the criteria review and saving choices to the settings, on an options page or, after
 * SetWizardPage, on a wizard page with a name edit. LoadControls fills the widgets, which then
 * hold the state; Values() reads them for each save, query and refresh. The click handlers adjust
 * related buttons and end in UpdateControls, which sets what is enabled and, on the wizard's page,
 * calls the wizard back. SetWizardPage must precede LoadControls, which shows or hides the name
 * controls.
 */
#include "views/options/FrameTemplateOptions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"

namespace {

// Runs a member handler on each click under GuardQtCall, with `name` to identify it. The lambda
// keeps the bare pointer, so `name` must live as long as the connection; the callers pass string
// literals. The frame as context object ends the connection when the frame goes.
void ConnectTemplateOptionsClick(QAbstractButton* button, TfmeTemplateOptions* frame,
                                 const char* name, void (TfmeTemplateOptions::*handler)()) {
  QObject::connect(button, &QAbstractButton::clicked, frame, [frame, name, handler] {
    GuardQtCall(name, [frame, handler] { (frame->*handler)(); });
  });
}

}  // namespace

// The two radio buttons are children of gbxPersist, and that shared parent makes them exclude each
// other.
TfmeTemplateOptions::TfmeTemplateOptions(QWidget* parent)
    : TfmeTallador(parent),
      lblShowParams(new QLabel(
          QStringLiteral("Show criteria review pages for the following elements of the selected "
                         "template:"),
          this)),
      cbxShowDrilldownParams(
          new QCheckBox(QStringLiteral("&Drilldowns (Summaries and associated Overviews)"), this)),
      cbxShowDetailParams(new QCheckBox(QStringLiteral("D&etails (Tables and Charts)"), this)),
      gbxPersist(new QGroupBox(QStringLiteral("Save Criteria Changes"), this)),
      cbxPersistParamChanges(new QCheckBox(QStringLiteral("&Save Changes"), gbxPersist)),
      rbOverwrite(
          new QRadioButton(QStringLiteral("Save to selected template (&overwrite)"), gbxPersist)),
      rbSaveToNew(new QRadioButton(QStringLiteral("Save to &new template"), gbxPersist)),
      lblNewName(new QLabel(QStringLiteral("New template &name:"), gbxPersist)),
      edtNewName(new QLineEdit(gbxPersist)) {
  setObjectName(QStringLiteral("fmeTemplateOptions"));
  lblShowParams->setObjectName(QStringLiteral("lblShowParams"));
  lblShowParams->setWordWrap(true);
  cbxShowDrilldownParams->setObjectName(QStringLiteral("cbxShowDrilldownParams"));
  cbxShowDetailParams->setObjectName(QStringLiteral("cbxShowDetailParams"));
  gbxPersist->setObjectName(QStringLiteral("gbxPersist"));
  cbxPersistParamChanges->setObjectName(QStringLiteral("cbxPersistParamChanges"));
  rbOverwrite->setObjectName(QStringLiteral("rbOverwrite"));
  rbSaveToNew->setObjectName(QStringLiteral("rbSaveToNew"));
  lblNewName->setObjectName(QStringLiteral("lblNewName"));
  edtNewName->setObjectName(QStringLiteral("edtNewName"));
  edtNewName->setAccessibleName(QStringLiteral("New template name"));
  lblNewName->setBuddy(edtNewName);

  auto* name = new QHBoxLayout();
  name->addSpacing(20);
  name->addWidget(lblNewName);
  name->addWidget(edtNewName, 1);
  auto* persist = new QVBoxLayout(gbxPersist);
  persist->addWidget(cbxPersistParamChanges);
  persist->addWidget(rbOverwrite);
  persist->addWidget(rbSaveToNew);
  persist->addLayout(name);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblShowParams);
  layout->addWidget(cbxShowDrilldownParams);
  layout->addWidget(cbxShowDetailParams);
  layout->addSpacing(12);
  layout->addWidget(gbxPersist);
  layout->addStretch(1);
  // Hidden until LoadControls knows which kind of page this is.
  lblNewName->hide();
  edtNewName->hide();

  // clicked, unlike toggled, does not fire for setChecked, so LoadControls and the handlers can
  // set buttons without calling the handlers again.
  ConnectTemplateOptionsClick(cbxShowDrilldownParams, this,
                              "TfmeTemplateOptions.cbxShowParamsClick",
                              &TfmeTemplateOptions::cbxShowParamsClick);
  // Both review boxes share one handler, since it works from the state of the two together.
  ConnectTemplateOptionsClick(cbxShowDetailParams, this, "TfmeTemplateOptions.cbxShowParamsClick",
                              &TfmeTemplateOptions::cbxShowParamsClick);
  ConnectTemplateOptionsClick(cbxPersistParamChanges, this,
                              "TfmeTemplateOptions.cbxPersistParamChangesClick",
                              &TfmeTemplateOptions::cbxPersistParamChangesClick);
  ConnectTemplateOptionsClick(rbSaveToNew, this, "TfmeTemplateOptions.rbSaveToNewClick",
                              &TfmeTemplateOptions::rbSaveToNewClick);
  ConnectTemplateOptionsClick(rbOverwrite, this, "TfmeTemplateOptions.rbOverwriteClick",
                              &TfmeTemplateOptions::rbOverwriteClick);
}

void TfmeTemplateOptions::SetWizardPage(const std::string& template_name,
                                        std::function<void()> refresh_wizard) {
  wizard_page_ = true;
  template_name_ = template_name;
  refresh_wizard_ = std::move(refresh_wizard);
}

void TfmeTemplateOptions::LoadControls() {
  if (!settings_) return;
  // Set before the first control changes and cleared after UpdateControls, so that the refresh at
  // the end of a load does not pull the focus into the name edit.
  loading_ = true;
  const TTemplateOptionsValues values = LoadTemplateOptionsValues(*settings_);
  cbxShowDrilldownParams->setChecked(values.show_drilldown_params);
  cbxShowDetailParams->setChecked(values.show_detail_params);
  cbxPersistParamChanges->setChecked(values.persist_changes);
  // Both are set, because Qt unchecks a button of an exclusive pair only when the other is
  // checked.
  rbSaveToNew->setChecked(values.save_to_new);
  rbOverwrite->setChecked(!values.save_to_new);
  lblNewName->setVisible(wizard_page_);
  edtNewName->setVisible(wizard_page_);
  // Each load puts the template's name back, replacing what the user typed.
  if (wizard_page_) edtNewName->setText(ToQString(template_name_));
  UpdateControls();
  loading_ = false;
}

void TfmeTemplateOptions::SaveControls() {
  if (settings_) SaveTemplateOptionsValues(Values(), *settings_);
}

TTemplateOptionsValues TfmeTemplateOptions::Values() const {
  TTemplateOptionsValues values;
  values.show_drilldown_params = cbxShowDrilldownParams->isChecked();
  values.show_detail_params = cbxShowDetailParams->isChecked();
  values.persist_changes = cbxPersistParamChanges->isChecked();
  values.save_to_new = rbSaveToNew->isChecked();
  values.new_name = ToStdString(edtNewName->text());
  return values;
}

void TfmeTemplateOptions::UpdateControls() {
  cbxPersistParamChanges->setText(QStringLiteral("&Save Changes"));
  // The rules see the page kind as well as the values, since the name is only asked for in the
  // wizard.
  const TTemplateOptionsEnabling enabling = TemplateOptionsEnabling(Values(), wizard_page_);
  cbxPersistParamChanges->setEnabled(enabling.persist);
  rbOverwrite->setEnabled(enabling.choices);
  rbSaveToNew->setEnabled(enabling.choices);
  // The options page has no name to ask for and no wizard to refresh, so it ends here.
  if (!wizard_page_) {
    edtNewName->setEnabled(false);
    return;
  }
  // Called during loading too, so the wizard's buttons are right from the first display. An empty
  // function is allowed and skipped. The callback runs before the name edit is enabled or disabled
  // below, so it should not depend on that state.
  if (refresh_wizard_) refresh_wizard_();
  lblNewName->setEnabled(enabling.new_name);
  edtNewName->setEnabled(enabling.new_name);
  // When the user's choice calls for a new name, the preset text is selected, so typing replaces
  // it at once.
  if (enabling.new_name && !loading_) {
    edtNewName->setFocus();
    edtNewName->selectAll();
  }
}

bool TfmeTemplateOptions::ShowsParameters() const { return Values().ShowsParameters(); }

std::string TfmeTemplateOptions::NewName() const { return ToStdString(edtNewName->text()); }

// ReviewChanged works on a copy read from the widgets, and only its persist_changes goes back into
// a control. That has to happen before UpdateControls, which reads the widgets again to work out
// the enabling.
void TfmeTemplateOptions::cbxShowParamsClick() {
  TTemplateOptionsValues values = Values();
  values.ReviewChanged();
  cbxPersistParamChanges->setChecked(values.persist_changes);
  UpdateControls();
}

void TfmeTemplateOptions::cbxPersistParamChangesClick() { UpdateControls(); }

void TfmeTemplateOptions::rbSaveToNewClick() {
  // A click has already checked the button, but a direct call of this public handler has not;
  // setting both makes the two cases alike.
  rbSaveToNew->setChecked(true);
  rbOverwrite->setChecked(false);
  UpdateControls();
}

// The mirror of rbSaveToNewClick; the refresh comes last so that it sees the new choice.
void TfmeTemplateOptions::rbOverwriteClick() {
  rbOverwrite->setChecked(true);
  rbSaveToNew->setChecked(false);
  UpdateControls();
}
