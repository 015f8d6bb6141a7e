#pragma once

// The frames of single vendor switches and lists: content import, interface
// identifiers, size or subject, event codes, the classification switch
// (retitled by the forms that reuse it), Wingate's size fields, Netgear
// blocking, and a titled row of check boxes for a form's own switches.
// Main thread only.

#include <string>

#include "loader/forms/LoaderFormBases.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class TAdvStrings;

namespace loader_forms {

class TfmeContent : public TfmeLoader {
 public:
  explicit TfmeContent(QWidget* parent);
  QCheckBox* chkContent;
};

// A list edited on one line, items separated by ", ".
class TfmeListLine : public TfmeLoader {
 public:
  TfmeListLine(QWidget* parent, const QString& title, const QString& description,
               const char* edit_name);
  void Load(const TAdvStrings& list);
  // Clears the list and stores the line's trimmed, non-empty items.
  void Store(TAdvStrings& list) const;
  QLineEdit* Edit() const { return edit_; }

 protected:
  QWidget* TitledControl() const override;

 private:
  QLineEdit* edit_;
};

class TfmeInOut : public TfmeListLine {
 public:
  explicit TfmeInOut(QWidget* parent);
  QLineEdit* edtIdentifiers;
};

class TfmeExchange : public TfmeListLine {
 public:
  explicit TfmeExchange(QWidget* parent);
  QLineEdit* edtCodes;
};

// Size or subject of a mail: true is "Subject".
class TfmeSizeOrSubject : public TfmeRow {
 public:
  explicit TfmeSizeOrSubject(QWidget* parent);
  void Load(bool subject);
  bool Subject() const;

  QGroupBox* rgSizeOrSubject;
  QRadioButton* rbSize;
  QRadioButton* rbSubject;
};

// One switch under a title; forms retitle it and set its caption.
class TfmeCheck : public TfmeLoader {
 public:
  TfmeCheck(QWidget* parent, const QString& title, const QString& description,
            const char* check_name, const QString& caption);
  QCheckBox* Check() const { return check_; }

 protected:
  QWidget* TitledControl() const override;

 private:
  QCheckBox* check_;
};

class TfmeClassification : public TfmeCheck {
 public:
  explicit TfmeClassification(QWidget* parent);
  QCheckBox* chkClassification;
};

class TfmeWingateSize : public TfmeCheck {
 public:
  explicit TfmeWingateSize(QWidget* parent);
  QCheckBox* chkWingateSize;
};

// Netgear blocking: the texts that make a hit Blocked, editable only while
// "Enable blocking" is checked.
class TfmeNetgear : public TfmeListLine {
 public:
  explicit TfmeNetgear(QWidget* parent);
  void chkEnableClick();
  // The box's enabled and checked states; the edit follows them.
  void SetBlockingState(bool box_enabled, bool box_checked, bool edit_enabled);

  QLineEdit* edtBlocked;
  QCheckBox* chkEnable;
};

// A form's own row of switches: check boxes under one title.
class TfmeChecks : public TfmeLoader {
 public:
  TfmeChecks(QWidget* parent, const QString& title, const QString& description);
  QCheckBox* AddCheck(const char* name, const QString& caption);
};

}  // namespace loader_forms
