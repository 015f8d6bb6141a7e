#pragma once

// The import wizard walked by a script, as a user walks it, for the
// storages views' tests.

#include <stdexcept>
#include <string>
#include <vector>

#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "controls/CheckBoxes.h"
#include "views/import/ChooseStorageFrames.h"
#include "views/import/FormatChoices.h"
#include "views/import/FormatFrames.h"
#include "views/import/FormatListFrames.h"
#include "views/import/LocationFrames.h"
#include "views/import/WizardInput.h"

namespace storages_testing {

// How the scripted user fills the wizard.
struct TWizardWalk {
  std::string storage;  // a new storage's name; empty: keep the preselection
  std::vector<std::string> files;
  bool import = true;
  bool analysis = false;
};

inline TwizInput& WizardOf(QDialog& shown) {
  auto* wizard = shown.findChild<TwizInput*>();
  if (!wizard) throw std::runtime_error("no import wizard");
  return *wizard;
}
inline std::string PageOf(const TwizInput& wizard) {
  return wizard.Current() ? wizard.Current()->objectName().toStdString() : "";
}
// Walks the wizard from its welcome page to Finish as a user would.
inline void Walk(TwizInput& w, const TWizardWalk& walk) {
  w.Next();
  ASSERT_EQ(PageOf(w), "pgStorage");
  if (!walk.storage.empty()) {
    w.fmeChooseStorage->btnNewClick();
    w.fmeChooseStorage->edtLocation->setText(QString::fromStdString(walk.storage));
  }
  w.Next();
  if (PageOf(w) == "pgFormats") {
    TFormatChoice& choice = w.fmeChooseFormat->fmeFormats->Choice();
    for (int32_t row = 0; row < choice.ListedCount(); ++row) {
      if (choice.RowName(row).find("Squid Proxy") != std::string::npos) {
        w.vewFormatsSelect(row);
        break;
      }
    }
    w.Next();
  }
  ASSERT_EQ(PageOf(w), "pgLocation");
  w.fmeLocations->AddFiles(walk.files);
  w.fmeLocations->UpdateControls();
  w.Next();
  ASSERT_EQ(PageOf(w), "pgSelection");
  w.Next();
  ASSERT_EQ(PageOf(w), "pgLast");
  w.chkImport->SetChecked(walk.import);
  w.chkAnalysis->SetChecked(walk.analysis);
  w.Finish();
}

}  // namespace storages_testing
