/*
 * Builds the shared filter pages of the wizard and runs the start and end of their frames. The
 * constructor borrows what it can from the running application and then creates the pages and
 * widgets; Initialise later starts the frames and connects the handlers, and Finalise undoes the
 * frames before the base. File-local helpers make the pages, bodies, boxes and notes, and static
 * members pass some of them on to subclasses. StorageNameOf and SetFrameEnabled are static and use
 * no wizard state.
 */
#include "views/filters/WizardFiltered.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AnalysisModules.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/WorkspaceModules.h"
#include "app/modules/AliasesModules.h"
#include "app/modules/ProfilesModules.h"
#include "controls/CheckBoxes.h"
#include "foundation/gui/QtColors.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/HitFilters.h"
#include "reports/tasks/DrilldownModules.h"
#include "views/filters/CriteriaFrames.h"
#include "views/filters/CriterionFrames.h"
#include "views/filters/FrameAbsolute.h"
#include "views/filters/FrameCheckboxDays.h"
#include "views/filters/FrameRelative.h"
#include "views/filters/FrameSelectPeriods.h"
#include "views/filters/FrameTimes.h"

namespace {

// The area of an inner page below its title.
QWidget* NewFilteredPageBody(TVorInnerPage* page) {
  auto* body = new QWidget(page);
  // Derived from the page's own name, so the page must be named before its body is made.
  body->setObjectName(page->objectName() + QStringLiteral("Body"));
  body->setGeometry(16, 64, 470, 244);
  return body;
}

TVorInnerPage* NewFilteredPage(QWidget* parent, const char* name, const char* title,
                               const char* subtitle) {
  auto* page = new TVorInnerPage(parent);
  page->setObjectName(QString::fromLatin1(name));
  page->SetTitle(title);
  page->SetSubtitle(subtitle);
  return page;
}

// Puts a frame over the whole body of a new page.
template <class Frame>
Frame* NewFilteredPageFrame(TVorInnerPage* page, const char* name) {
  QWidget* body = NewFilteredPageBody(page);
  auto* frame = new Frame(body);
  frame->setObjectName(QString::fromLatin1(name));
  // The layout without margins stretches the frame over the body and keeps it there when the body
  // is resized.
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame);
  return frame;
}

TQelCheckBox* NewFilteredBox(QWidget* parent, const char* name, const char* caption) {
  auto* box = new TQelCheckBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setText(QString::fromLatin1(caption));
  return box;
}

QLabel* NewFilteredNote(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setIndent(20);
  return label;
}

}  // namespace

TVorInnerPage* TwizFiltered::NewPage(QWidget* parent, const char* name, const char* title,
                                     const char* subtitle) {
  return NewFilteredPage(parent, name, title, subtitle);
}

QWidget* TwizFiltered::NewPageBody(TVorInnerPage* page) { return NewFilteredPageBody(page); }

TQelCheckBox* TwizFiltered::NewBox(QWidget* parent, const char* name, const char* caption) {
  return NewFilteredBox(parent, name, caption);
}

// Each borrowed pointer stays null when the application or its module is absent, so code using one
// has to allow for that. The wizard owns none of them, and they must outlive it.
TwizFiltered::TwizFiltered(QWidget* owner) : TwizTallador(owner) {
  if (TTallador* app = TalladorApplication()) {
    if (TAliasesModule* aliases = AliasesModuleOf(*app)) Catalogue = &aliases->Catalogue();
    if (TProfilesModule* profiles = ProfilesModuleOf(*app)) Profiles = &profiles->Profiles();
    if (TDrilldownModule* drilldowns = DrilldownModuleOf(*app))
      Drilldowns = &drilldowns->Drilldowns();
    Metrics = &app->Settings().Metrics();
  }
  BuildPages();
}

// Defined here, where HitFilters.h is included, because the header only forward-declares
// THitFilters and releasing `filters_` may need the full type.
TwizFiltered::~TwizFiltered() = default;

// The page and widget pointers have no default value, so nothing may read them before this has
// run. It relies on `pnlPages` and `pgLast` from the base wizard and connects no handlers.
void TwizFiltered::BuildPages() {
  pgSelection = NewFilteredPage(pnlPages, "pgSelection", "Selection",
                                "Choose the kinds of filter you want to apply.");
  QWidget* body = NewFilteredPageBody(pgSelection);
  chkDates = NewFilteredBox(body, "chkDates", "Select dates.");
  lblDateDescription = NewFilteredNote(
      body, "lblDateDescription",
      "The date selection allows you choose absolute, relative or any combination of dates. "
      "For example, you can import month-to-date, or a date range.");
  chkTimes = NewFilteredBox(body, "chkTimes", "Select times.");
  lblTimeDescription = NewFilteredNote(
      body, "lblTimeDescription",
      "The time selection allows you to specify parts of a day.  For example, you may wish to "
      "ignore all browsing outside of work hours.");
  chkAdvanced = NewFilteredBox(body, "chkAdvanced", "Select custom filters.");
  lblAdvanced = NewFilteredNote(
      body, "lblAdvanced",
      "Allows you to select filters based on protocols, profiles and aliases.  For example, you "
      "may wish to ignore all Advertising websites or include certain users in the report.");
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  // The list order is the order on the page, each note directly below its box. The stretch added
  // afterwards takes the spare height, so the rows stay together at the top.
  for (QWidget* widget : std::initializer_list<QWidget*>{
           chkDates, lblDateDescription, chkTimes, lblTimeDescription, chkAdvanced, lblAdvanced})
    column->addWidget(widget);
  column->addStretch();

  pgPeriods = NewFilteredPage(pnlPages, "pgPeriods", "Select Dates",
                              "Choose the dates whose hits are kept.");
  body = NewFilteredPageBody(pgPeriods);
  cbxDateAbsolute = NewFilteredBox(body, "cbxDateAbsolute", "Start date");
  fmeAbsolute = new TfmeAbsolute(body);
  fmeAbsolute->lblFrom->setText(QStringLiteral("From"));
  fmeAbsolute->lblTo->setText(QStringLiteral("End date"));
  cbxDateRelative = NewFilteredBox(body, "cbxDateRelative", "Show past");
  fmeRelative = new TfmeRelative(body);
  cbxDateDaysOfWeek = NewFilteredBox(body, "cbxDateDaysOfWeek", "Days of the week");
  fmeWeekDays = new TfmeCheckboxDays(body);
  fmeWeekDays->setObjectName(QStringLiteral("fmeWeekDays"));
  cbxDateCustom =
      NewFilteredBox(body, "cbxDateCustom", "I want to select dates from my storages individually");
  // Boxes sit in column 0 and the frame each one governs in column 1. The custom box spans both
  // columns, since its days are chosen on pgDates. Row 4 is empty and takes the spare height.
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(cbxDateAbsolute, 0, 0, Qt::AlignTop);
  grid->addWidget(fmeAbsolute, 0, 1);
  grid->addWidget(cbxDateRelative, 1, 0, Qt::AlignTop);
  grid->addWidget(fmeRelative, 1, 1);
  grid->addWidget(cbxDateDaysOfWeek, 2, 0, Qt::AlignTop);
  grid->addWidget(fmeWeekDays, 2, 1);
  grid->addWidget(cbxDateCustom, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);

  pgDates = NewFilteredPage(pnlPages, "pgDates", "Custom Date Selection",
                            "Tick the days, weeks, months, quarters or years to keep.");
  fmeDates = NewFilteredPageFrame<TfmeSelectPeriods>(pgDates, "fmeDates");

  pgTimes = NewFilteredPage(pnlPages, "pgTimes", "Time Selection",
                            "Add the parts of the day whose hits are kept.");
  fmeTimes = NewFilteredPageFrame<TfmeTimes>(pgTimes, "fmeTimes");

  pgFilters = NewFilteredPage(pnlPages, "pgFilters", "Custom Filters",
                              "Tick the filters you want to apply.");
  fmeCriteria = NewFilteredPageFrame<TfmeCriteria>(pgFilters, "fmeCriteria");

  pgCriterion = NewFilteredPage(pnlPages, "pgCriterion", "Criteria",
                                "Choose the values this filter includes or excludes.");
  fmeCriterion = NewFilteredPageFrame<TfmeCriterion>(pgCriterion, "fmeCriterion");

  // The summary lies on the base wizard's last page, inside a scroll area so that long text can be
  // reached.
  sbSummary = new QScrollArea(pgLast);
  sbSummary->setObjectName(QStringLiteral("sbSummary"));
  sbSummary->setGeometry(180, 120, 310, 180);
  sbSummary->setFrameShape(QFrame::NoFrame);
  // Lets the area size the label to its viewport, which gives word wrap a width to work with; the
  // label's own sizing is switched off below for the same reason.
  sbSummary->setWidgetResizable(true);
  lblSummary = new THTMLLabel();
  lblSummary->setObjectName(QStringLiteral("lblSummary"));
  lblSummary->SetWordWrap(true);
  lblSummary->SetAutoSize(false);
  // The area takes ownership of the label, which is why the label was made without a parent.
  sbSummary->setWidget(lblSummary);
}

// The base comes first, then the frames, and the handlers last, so changes the frames make while
// starting up do not reach handlers that WireHandlers connects. A frame added to the wizard
// belongs in this list and in the one in Finalise.
void TwizFiltered::Initialise() {
  TwizTallador::Initialise();
  for (TfmeParent* frame : std::initializer_list<TfmeParent*>{
           fmeAbsolute, fmeRelative, fmeWeekDays, fmeDates, fmeTimes, fmeCriteria, fmeCriterion})
    frame->RunInitialise();
  fmeDates->SetMetrics(Metrics);
  WireHandlers();
}

// Runs in the opposite order to Initialise: the frames finish while the base wizard is still in
// place.
void TwizFiltered::Finalise() {
  for (TfmeParent* frame : std::initializer_list<TfmeParent*>{
           fmeAbsolute, fmeRelative, fmeWeekDays, fmeDates, fmeTimes, fmeCriteria, fmeCriterion})
    frame->RunFinalise();
  TwizTallador::Finalise();
}

std::string TwizFiltered::StorageNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  // The search ignores case, while the cut is made in the original text, so the position fits only
  // if StringUpper keeps the length. "C:\data\Office.storage.bak" becomes "Office.storage.bak",
  // the match is at 6, and "Office" remains. A path ending in a slash gives an empty name.
  const std::size_t cut = StringUpper(name).find(".STORAGE");
  if (cut != std::string::npos) name.resize(cut);
  return name;
}

void TwizFiltered::SetFrameEnabled(QWidget* frame, bool enabled) {
  if (!frame) return;
  const QColor colour = ToQColor(enabled ? clWindow : clBtnFace);
  // The search is recursive, so controls nested inside other controls are included. Enabling
  // therefore also switches on a control that the frame had disabled by itself; such a state must
  // be set again afterwards.
  const QList<QWidget*> controls = frame->findChildren<QWidget*>();
  for (QWidget* control : controls) {
    control->setEnabled(enabled);
    if (qobject_cast<QCheckBox*>(control) || qobject_cast<QLabel*>(control)) continue;
    // Works on a copy of the control's palette and changes only the Base role, so its other
    // colours are kept.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, colour);
    control->setPalette(palette);
  }
  frame->setEnabled(enabled);
}
