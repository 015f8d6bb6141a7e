#pragma once

// TdlgProfile ("Profile"): edits one profile, its name and description, its
// include and exclude keywords (one page each) and whether page views leave
// it out. OK refuses an empty name and one another profile bears; saving
// enables the profile and stamps the profiles' modification time. The
// profile changes only on OK. Main thread only.

#include <cstdint>

#include "controls/Dialogs.h"
#include "views/templates/ValueEditFrames.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TProfile;
class TProfiles;

// The keyword lists' editor: one column "Values"; refuses keywords with a
// character the classification cannot hold, also among pasted lines.
class TfmeEditKeywords : public TfmeEdit {
  Q_OBJECT
 public:
  explicit TfmeEditKeywords(QWidget* parent = nullptr);

  // The base's paste, then the pasted keywords that are refused taken out
  // again and named in one message.
  bool PasteValues() override;

 protected:
  std::string ValueProblem(std::string_view text) const override;
};

class TdlgProfile : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgProfile(QWidget* parent = nullptr);

  // Before Execute; both borrowed.
  void SetProfiles(TProfiles* profiles) { profiles_ = profiles; }
  void SetProfile(TProfile* profile) { profile_ = profile; }
  // The include and the exclude focused when it opens; -1 for none. An
  // include wins over an exclude.
  void SetKeywordIndexes(int32_t include, int32_t exclude) {
    include_index_ = include;
    exclude_index_ = exclude;
  }

  QLineEdit* edtName;
  QPlainTextEdit* memDescription;
  QTabWidget* pcProfile;
  QWidget* tsIncludes;
  QWidget* tsExcludes;
  QWidget* tsAdvanced;
  TfmeEditKeywords* fmeIncludes;
  TfmeEditKeywords* fmeExcludes;
  QCheckBox* chkExcludePages;

 protected:
  void Initialise() override;
  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;
  void done(int result) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* KeywordPage(const char* name, const char* text, TfmeEditKeywords* editor);
  bool FormCloseQuery();

  TProfiles* profiles_ = nullptr;
  TProfile* profile_ = nullptr;
  int32_t include_index_ = -1;
  int32_t exclude_index_ = -1;
};
