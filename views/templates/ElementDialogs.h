#pragma once

// TdlgElement ("Element Properties"): the pages every element of a template
// has: "General" (name and description) and, below the root, "Analysis"
// (the summary and alias shown), "Selection" (which items) and "Order" (the
// sort column and direction). The summaries offered are those the element's
// ancestors leave (ElementRules.h); a one-summary report of the chosen
// summary gives the columns. The drilldown and detail dialogs add their own
// panels and pages. Main thread only.

#include <string>
#include <vector>

#include "controls/Dialogs.h"
#include "foundation/objects/AdvObjects.h"

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QVBoxLayout;
class TCatalogue;
class TDrilldownManager;
class TDrilldowns;
class TElement;
class TMetrics;
class TQelPageControl;
class TReport;
class TfmeChooseColumns;
class TfmeSummaries;
class TfmeSelection;

// What the dialogs read besides the element; all borrowed, and they must
// outlive the dialog.
struct TElementSources {
  TDrilldowns* drilldowns = nullptr;  // the catalogue of summaries
  const TMetrics* metrics = nullptr;
  TCatalogue* catalogue = nullptr;  // the alias groups
};

class TdlgElement : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgElement(QWidget* parent = nullptr);
  ~TdlgElement() override;

  void SetSources(const TElementSources& sources) { sources_ = sources; }
  // Borrowed; edited in place on OK.
  void SetElement(TElement* element) { element_ = element; }
  TElement* Element() const { return element_; }

  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;

  // The summaries offered to the element (Offered of the manager).
  virtual void PrepareDrilldowns();
  // The report bound to the chosen summary and alias, its view rebuilt.
  virtual void PrepareReport();
  // The summary or alias changed (or a display box was ticked): new
  // columns for the selection and the sort.
  virtual void DoRefresh();

  TDrilldownManager& Manager() const { return *manager_; }
  TReport& Report() const { return *report_; }
  // The captions of the report view's columns; none without a view.
  std::vector<std::string> ReportColumns() const;
  // Whether the page's tab is shown.
  bool PageShown(QWidget* page) const;

  TQelPageControl* pcTemplate;
  QWidget* tsGeneral;
  QLineEdit* edtName;
  QPlainTextEdit* memDescription;
  QWidget* tsAnalysis;
  TfmeSummaries* fmeSummaries;
  QWidget* tsSelection;
  TfmeSelection* fmeSelection;
  QWidget* tsOrder;
  TfmeChooseColumns* fmeSorts;
  QRadioButton* rbSortUp;
  QRadioButton* rbSortDown;

 protected:
  void Initialise() override;
  void Finalise() override;

  // A new page after the others.
  QWidget* AddPage(const char* name, const char* caption);
  void SetPageShown(QWidget* page, bool shown);
  // Where the subclasses add their panels of "General".
  QVBoxLayout* GeneralLayout() const { return general_layout_; }
  const TElementSources& Sources() const { return sources_; }

 private:
  void BuildGeneralPage();
  void BuildOrderPage();

  TElementSources sources_;
  TElement* element_ = nullptr;
  TRef<TDrilldownManager> manager_;
  TRef<TReport> report_;
  QVBoxLayout* general_layout_ = nullptr;
};
