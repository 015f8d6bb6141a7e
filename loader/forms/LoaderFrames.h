#pragma once

// The frames of the settings common to many loaders: time zone, default
// format, date order, field indexes and separator, and the column names and
// timestamp field of table loaders. Each shows one value of a loader; the
// form copies between frames and loader. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "loader/IndexFormats.h"
#include "loader/forms/LoaderFormBases.h"
#include "loader/forms/LoaderFormRules.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace loader_forms {

class TfmeTimeZone : public TfmeLoader {
 public:
  explicit TfmeTimeZone(QWidget* parent);
  // Selects the item equal to the text (or none) and shows the text as is.
  void Load(const std::string& timezone);
  std::string Text() const;

  QComboBox* cboTimeZone;

 protected:
  QWidget* TitledControl() const override;
};

// The default format: a list of the loader's formats, enabled while
// "Choose Format" is checked. OnChange runs after every change of the
// choice (the vendor forms re-derive their switches from it).
class TfmeFormats : public TfmeLoader {
 public:
  explicit TfmeFormats(QWidget* parent);
  void Load(std::vector<std::string> names, const std::string& default_format);
  TFormatChoice Choice() const;
  // The chosen format's name; empty when none is chosen.
  std::string Chosen() const;
  std::string DefaultFormat() const;
  void chkChooseClick();

  QComboBox* cboFormats;
  QCheckBox* chkChoose;
  std::function<void()> OnChange;

 protected:
  QWidget* TitledControl() const override;

 private:
  void Changed();
  std::vector<std::string> names_;
};

class TfmeDateFormat : public TfmeLoader {
 public:
  explicit TfmeDateFormat(QWidget* parent);
  void Load(const std::string& order);
  std::string Text() const;
  // Raises EDateTime "Unable to determine the meaning of the date format
  // '%s'" for a text without D, M and Y.
  void Check() const;

  QComboBox* cboDateFormat;

 protected:
  QWidget* TitledControl() const override;
};

// The 22 field indexes, edited in the index editor on a copy.
class TfmeIndices : public TfmeLoader {
 public:
  explicit TfmeIndices(QWidget* parent);
  const TIndexTable& Indices() const { return indices_; }
  void SetIndices(const TIndexTable& indices) { indices_ = indices; }
  void btnPropertiesClick();

  QPushButton* btnProperties;

 protected:
  QWidget* TitledControl() const override;

 private:
  TIndexTable indices_ = UnmappedIndices();
};

// Named columns (a table loader's column names), edited in the field editor
// on a copy: one label and one value per field.
class TfmeFields : public TfmeLoader {
 public:
  explicit TfmeFields(QWidget* parent);
  void SetFields(std::vector<std::string> labels, std::vector<std::string> values);
  const std::vector<std::string>& Labels() const { return labels_; }
  const std::vector<std::string>& Values() const { return values_; }
  void btnPropertiesClick();

  QPushButton* btnProperties;

 protected:
  QWidget* TitledControl() const override;

 private:
  std::vector<std::string> labels_;
  std::vector<std::string> values_;
};

// The separator: six choices in two columns and the separator's text, a
// character code for control characters ("$09").
class TfmeSeparator : public TfmeLoader {
 public:
  explicit TfmeSeparator(QWidget* parent);
  // Shows the separator and selects its choice without running the click.
  void Load(const std::string& separator);
  // The separator the edit stands for; raises EConvertError for a code that
  // is not hexadecimal.
  std::string Separator() const;
  void rdgSeparatorClick(TSeparatorChoice choice);
  void edtSeparatorExit();

  QLabel* labSeparaor;
  QGroupBox* rdgSeparator;
  QLineEdit* edtSeparator;
  QRadioButton* Item(TSeparatorChoice choice) const;

 protected:
  QWidget* TitledControl() const override;

 private:
  void SelectWithoutClick(TSeparatorChoice choice);
  QButtonGroup* choices_;
};

// The timestamp field of a table loader: a plain frame row.
class TfmeSQL : public TfmeRow {
 public:
  explicit TfmeSQL(QWidget* parent);

  QLineEdit* edtTimeStamp;
};

}  // namespace loader_forms
