#pragma once

// The settings forms of vendor loaders with switches of their own, each a
// date-format form (TfrmCheckpoint a custom one) with the vendor's frames
// below. Where a switch only matters to one of the loader's formats, it is
// enabled by the format chosen (LoaderFormRules.h). Main thread only.

#include "loader/forms/LoaderForms.h"

class QCheckBox;

namespace loader_forms {

class TfmeCheck;
class TfmeChecks;
class TfmeClassification;
class TfmeContent;
class TfmeExchange;
class TfmeIndices;
class TfmeInOut;
class TfmeNetgear;
class TfmeSizeOrSubject;
class TfmeWingateSize;

class TfrmCheckpoint : public TfrmCustom {
 public:
  explicit TfrmCheckpoint(QWidget* owner);
  void LoadControls() override;

  TfmeChecks* fmeIPLoad;
  QCheckBox* cbxIPLoad;

 protected:
  void StoreControls() override;
};

class TfrmMDaemon : public TfrmDateFormat {
 public:
  explicit TfrmMDaemon(QWidget* owner);
  void LoadControls() override;
  void UpdateControls() override;

  TfmeSizeOrSubject* fmeSizeOrSubject;
  TfmeChecks* fmeEntryTypes;
  QCheckBox* cbxEntrySMTP;
  QCheckBox* cbxEntryRAW;
  QCheckBox* cbxEntryCompact;
  QCheckBox* cbxEntryAntivirus;

 protected:
  void StoreControls() override;
};

class TfrmExchange : public TfrmDateFormat {
 public:
  explicit TfrmExchange(QWidget* owner);
  void LoadControls() override;
  void UpdateControls() override;

  TfmeExchange* fmeExchange55;
  TfmeExchange* fmeExchange2K;

 protected:
  void StoreControls() override;
};

class TfrmMIMESweeper : public TfrmDateFormat {
 public:
  explicit TfrmMIMESweeper(QWidget* owner);
  void LoadControls() override;

  TfmeIndices* fmeIndices;
  TfmeClassification* fmeClassification;

 protected:
  void StoreControls() override;
};

class TfrmNetgear : public TfrmDateFormat {
 public:
  explicit TfrmNetgear(QWidget* owner);
  void LoadControls() override;
  void UpdateControls() override;

  TfmeNetgear* fmeNetgear;

 protected:
  void StoreControls() override;
};

class TfrmWebWasher : public TfrmDateFormat {
 public:
  explicit TfrmWebWasher(QWidget* owner);
  void LoadControls() override;

  TfmeClassification* fmeInOut;

 protected:
  void StoreControls() override;
};

class TfrmWingate : public TfrmDateFormat {
 public:
  explicit TfrmWingate(QWidget* owner);
  void LoadControls() override;

  TfmeClassification* fmeSessionTraffic;
  TfmeWingateSize* fmeWingateSize;

 protected:
  void StoreControls() override;
};

// The maker's own logs: the content switch and the internal interface
// identifiers; the field map and separator are the loader's own and stay
// hidden.
class TfrmVorlex : public TfrmCustom {
 public:
  explicit TfrmVorlex(QWidget* owner);
  void LoadControls() override;

  TfmeContent* fmeContent;
  TfmeInOut* fmeInOut;

 protected:
  void StoreControls() override;
};

}  // namespace loader_forms
