#pragma once

// TdlgQuickProfile ("Quick Profile Inclusion" / "Quick Profile
// Exclusion"): adds a keyword to a profile as an include or exclude
// keyword. The caller reads Keyword and ProfileName after OK and makes the
// change (ApplyQuickProfile). Main thread only.

#include <string>
#include <string_view>

#include "controls/Dialogs.h"

class QComboBox;
class QLabel;
class TProfiles;

class TdlgQuickProfile : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgQuickProfile(QWidget* parent = nullptr);

  // Borrowed; must outlive the dialog's run.
  void SetProfiles(TProfiles* profiles) { profiles_ = profiles; }
  void AddKeyword(std::string_view text);
  void AddProfile(std::string_view name);
  // "Include:" or "Exclude:" and the caption.
  void SetMode(bool include);
  bool Include() const { return include_; }
  // The keyword box stands for several rows: shown, not checked.
  void SetMultiple(bool multiple);
  std::string Keyword() const;
  std::string ProfileName() const;

  bool Execute() override;
  bool FormCloseQuery(int result);

  QLabel* lblKeyword;
  QComboBox* cboKeywords;
  QLabel* lblProfiles;
  QComboBox* cboProfiles;

 protected:
  void done(int result) override;

 private:
  TProfiles* profiles_ = nullptr;
  bool include_ = true;
  bool multiple_ = false;
};
