/*
 * Checks the template options frame as the report wizard uses it, from loading its controls to
 * saving them. One test walks a single frame through its states in turn, overwrite, save to new,
 * then both review boxes unticked, so each step builds on the one before.
 */
#include "views/options/FrameTemplateOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "tests/app/SettingsFixture.h"
#include "tests/views/ViewTesting.h"

namespace {

// On the report wizard's page the new template's name shows, preset, and
// takes the focus once saving to a new template is chosen; every refresh
// refreshes the wizard's buttons.
TEST(FrameTemplateOptions, OnTheWizardsPageTheNameFollowsTheSaveChoice) {
  view_testing::UseScreenshotFont();
  TTestSettingsEnvironment environment;
  auto settings = MakeRef<TSettings>();
  settings->SetEnvironment(&environment);
  settings->SetDefaults();
  // Index 0 is overwrite, so the name box starts out disabled; 1 would be a new template.
  settings->PersistParamChangesIndex = 0;
  auto frame = CreateInitialised<TfmeTemplateOptions>();
  int refreshed = 0;
  frame->SetSettings(settings.get());
  frame->SetWizardPage("Users and sites", [&refreshed] { ++refreshed; });
  frame->LoadControls();
  frame->resize(480, 300);
  frame->show();
  QApplication::setActiveWindow(frame.get());
  EXPECT_TRUE(frame->edtNewName->isVisible());
  EXPECT_EQ(frame->edtNewName->text(), QStringLiteral("Users and sites"));
  EXPECT_FALSE(frame->edtNewName->isEnabled());  // overwrite is chosen
  EXPECT_GT(refreshed, 0);

  QTest::keyClick(frame->rbSaveToNew, Qt::Key_Space);  // by keyboard
  EXPECT_TRUE(frame->rbSaveToNew->isChecked());
  EXPECT_FALSE(frame->rbOverwrite->isChecked());
  EXPECT_TRUE(frame->edtNewName->isEnabled());
  EXPECT_EQ(frame->focusWidget(), frame->edtNewName);
  // The preset name comes up selected, so typing replaces it.
  EXPECT_EQ(frame->edtNewName->selectedText(), QStringLiteral("Users and sites"));
  EXPECT_FALSE(
      view_testing::SaveScreenshot(*frame, "options", "template-options-wizard", QSize(480, 300))
          .empty());

  // Unticking both review boxes unticks and disables saving, and the name.
  QTest::keyClick(frame->cbxShowDrilldownParams, Qt::Key_Space);
  // One review box is still ticked, which is enough to keep saving on.
  EXPECT_TRUE(frame->cbxPersistParamChanges->isChecked());
  QTest::keyClick(frame->cbxShowDetailParams, Qt::Key_Space);
  EXPECT_FALSE(frame->ShowsParameters());
  EXPECT_FALSE(frame->cbxPersistParamChanges->isChecked());
  EXPECT_FALSE(frame->cbxPersistParamChanges->isEnabled());
  EXPECT_FALSE(frame->rbSaveToNew->isEnabled());
  EXPECT_FALSE(frame->edtNewName->isEnabled());
  EXPECT_EQ(frame->cbxPersistParamChanges->text(), QStringLiteral("&Save Changes"));

  frame->SaveControls();
  EXPECT_FALSE(settings->ShowDrilldownParams);
  EXPECT_FALSE(settings->ShowDetailParams);
  EXPECT_FALSE(settings->PersistParamChanges);
  // The choice of a new template, made before saving was switched off, is not lost: 1 is saved
  // beside a false PersistParamChanges.
  EXPECT_EQ(settings->PersistParamChangesIndex, 1);
}

}  // namespace
