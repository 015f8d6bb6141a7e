/*
 * Tests the drop-down for choosing a log format, TfmeFormat, on real widgets with the test loader
 * engine. The fixture counts the frame's change notices, and Pick imitates a user's choice in the
 * combo box. Editing properties is tested twice: once with a function set through
 * SetLoaderDialogRun in place of the dialog, and once with the real dialog, worked by a queued
 * script and a small settings form defined here. Both the function and the form registration are
 * held outside the frame, so they have to be removed again after use.
 */
#include "views/import/FormatFrames.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/ComboBoxes.h"
#include "controls/LoaderSettingsForms.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "views/import/LoaderDialogs.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/import/ImportViewTesting.h"

namespace {

using import_view_testing::MakeTestLoaderEngine;
using import_view_testing::TestLoaderWithZone;

class FormatFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = MakeTestLoaderEngine();
    frame_ = CreateInitialised<TfmeFormat>();
    frame_->SetLoaderEngine(engine_.get());
    frame_->OnChange = [this](TfmeFormat*) { ++changes_; };
  }
  void TearDown() override {
    frame_.reset();
    // The function is not held by the fixture, so without this it would stay in place for later
    // tests, among them the one that needs the real dialog.
    SetLoaderDialogRun({});
  }
  // Picks the drop-down's item of the name as a user would.
  void Pick(const std::string& name) {
    for (int row = 0; row < frame_->cboFormats->count(); ++row) {
      if (frame_->cboFormats->itemText(row).toStdString() == name) {
        frame_->cboFormats->setCurrentIndex(row);
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so the signal is
        // emitted by hand.
        emit frame_->cboFormats->activated(row);
        return;
      }
    }
    ADD_FAILURE() << "no item " << name;
  }

  TRef<TLoaderEngine> engine_;
  TLifePtr<TfmeFormat> frame_;
  int changes_ = 0;
};

TEST_F(FormatFrameTest, StartsUnknownListsEveryRegisteredFormatAndShowsTheLoadersName) {
  EXPECT_TRUE(frame_->IsEmpty());
  EXPECT_TRUE(frame_->HasNoSavedDefaults());
  frame_->SetLoader(TestLoaderWithZone(*engine_, "Apache <httpd>", "+01:00"));
  frame_->SetLoader(nullptr);  // refused
  ASSERT_NE(frame_->Loader(), nullptr);
  frame_->UpdateControls();
  // The single notice belongs to the accepted loader; neither the refused null nor UpdateControls
  // adds one.
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(frame_->cboFormats->count(), 5);  // database loaders too: a storage may hold one
  EXPECT_EQ(frame_->cboFormats->maxVisibleItems(), 12);
  EXPECT_EQ(frame_->cboFormats->currentText(), QStringLiteral("Apache <httpd>"));
  EXPECT_EQ(frame_->cboFormats->EditItem()->Name(), "Apache <httpd>");
  EXPECT_FALSE(frame_->IsEmpty());
  EXPECT_FALSE(frame_->HasSettingsForm());
}

TEST_F(FormatFrameTest, PickingANameTakesItsLoaderAndTheSameNameKeepsTheSettings) {
  frame_->SetLoader(TestLoaderWithZone(*engine_, "Squid Proxy", "+02:00"));
  frame_->UpdateControls();
  Pick("Squid Proxy");
  EXPECT_FALSE(frame_->Changed());
  EXPECT_EQ(frame_->Loader()->Timezone(), "+02:00");
  Pick("Cisco");
  EXPECT_TRUE(frame_->Changed());
  EXPECT_EQ(frame_->Loader()->FormatName(), "Cisco");
  EXPECT_EQ(frame_->cboFormats->currentText(), QStringLiteral("Cisco"));
  // One notice for the loader set at the start and one for Cisco. Picking Squid Proxy again adds
  // none.
  EXPECT_EQ(changes_, 2);
  // An unknown name keeps the loader.
  frame_->SelectByName("Nothing Like It");
  // This differs from TFormatChoice, where SelectByName with an unknown name leaves no loader.
  EXPECT_EQ(frame_->Loader()->FormatName(), "Cisco");
}

TEST_F(FormatFrameTest, SavedDefaultsDrawBoldAndResetForgetsThem) {
  engine_->SaveDefault(*TestLoaderWithZone(*engine_, "Squid Proxy", "-03:00"));
  frame_->SelectByName("Squid Proxy");
  frame_->UpdateControls();
  EXPECT_FALSE(frame_->HasNoSavedDefaults());
  EXPECT_TRUE(frame_->HasSettingsForm());
  QPixmap pixmap(10, 10);
  QPainter canvas(&pixmap);
  // The handler is called directly with a painter, so the font it sets can be read without drawing
  // the list. Row 0 is the format whose defaults were saved.
  frame_->cboFormatsPrepare(frame_->cboFormats, canvas, 0, 0);
  EXPECT_TRUE(canvas.font().bold());
  frame_->cboFormatsPrepare(frame_->cboFormats, canvas, 2, 0);
  // The painter is still bold from row 0, so the handler has to set the weight back for a row
  // without saved defaults.
  EXPECT_FALSE(canvas.font().bold());
  // A disabled frame draws grey text.
  frame_->setEnabled(false);
  frame_->cboFormatsPrepare(frame_->cboFormats, canvas, 2, 0);
  EXPECT_EQ(canvas.pen().color(), frame_->palette().color(QPalette::Disabled, QPalette::Text));
  canvas.end();

  EXPECT_TRUE(frame_->ResetDefaults());
  EXPECT_TRUE(frame_->HasNoSavedDefaults());
  EXPECT_EQ(frame_->Loader()->Timezone(), "");
}

TEST_F(FormatFrameTest, PropertiesReplaceTheLoaderAfterOk) {
  frame_->SelectByName("Apache <httpd>");
  SetLoaderDialogRun([](TLoaderEngine&, TRef<TLoader>& loader, bool save, TLoaderClasses*) {
    // Writes the save flag into the zone, so the check below shows both that false was passed on
    // and that the edited loader was taken over.
    loader->SetTimezone(save ? "save" : "keep");
    return true;
  });
  EXPECT_TRUE(frame_->EditProperties(false));
  EXPECT_EQ(frame_->Loader()->Timezone(), "keep");
}

// The Squid test loader's settings: its time zone.
class TSquidSettingsTestForm : public TfrmLoaderSettings {
 public:
  explicit TSquidSettingsTestForm(QWidget* owner) : TfrmLoaderSettings(owner), edtZone(new QLineEdit(this)) {
    // The script that works the dialog finds the field by this object name; renaming it makes the
    // lookup return null.
    edtZone->setObjectName(QStringLiteral("edtZone"));
    edtZone->setAccessibleName(QStringLiteral("Time zone"));
    (new QVBoxLayout(this))->addWidget(edtZone);
  }
  // The zone goes from the loader into the field here and back in SaveControls, so an edit reaches
  // the loader only once SaveControls has run.
  void LoadControls() override { edtZone->setText(ToQString(Loader()->Timezone())); }
  void UpdateControls() override {}
  void SaveControls() override { Loader()->SetTimezone(ToStdString(edtZone->text())); }
  QLineEdit* edtZone;
};

TEST_F(FormatFrameTest, PropertiesRunTheLoaderDialogOnACopy) {
  RegisterLoaderSettingsForm("TfrmSquid", [](QWidget* owner) { return new TSquidSettingsTestForm(owner); });
  frame_->SetLoader(TestLoaderWithZone(*engine_, "Squid Proxy", "+01:00"));
  TLoader* before = frame_->Loader();
  // Queues the dialog's answer. It has to be called before EditProperties, which does not return
  // until the modal dialog is closed.
  const auto answer = [](const char* zone, bool ok) {
    // The values are captured by copy because the script runs after this lambda has returned;
    // references to its parameters would dangle.
    PushModalScript([zone, ok](QDialog& dialog) {
      auto* properties = qobject_cast<TdlgLoader*>(&dialog);
      ASSERT_NE(properties, nullptr);
      auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edtZone"));
      ASSERT_NE(edit, nullptr);
      edit->setText(QString::fromLatin1(zone));
      (ok ? properties->btnOk : properties->btnCancel)->click();
    });
  };
  answer("+05:00", false);
  EXPECT_FALSE(frame_->EditProperties(true));
  // After Cancel the pointer and the zone are both unchanged, so neither a replacement nor an edit
  // in place has happened.
  EXPECT_EQ(frame_->Loader(), before);
  EXPECT_EQ(frame_->Loader()->Timezone(), "+01:00");
  answer("+05:00", true);
  EXPECT_TRUE(frame_->EditProperties(true));
  EXPECT_EQ(frame_->Loader()->Timezone(), "+05:00");
  EXPECT_FALSE(frame_->HasNoSavedDefaults());  // kept as the format's defaults
  // A format without a settings form shows nothing.
  frame_->SelectByName("Apache <httpd>");
  // No script is queued for this call: a dialog opening here would have no answer waiting.
  EXPECT_FALSE(frame_->EditProperties(false));
  // The registration is global and would otherwise be seen by later tests in the same process.
  UnregisterLoaderSettingsForm("TfrmSquid");
  ClearModalScripts();
}

TEST_F(FormatFrameTest, KeyboardNameAndPicture) {
  frame_->SelectByName("Squid Proxy");
  frame_->UpdateControls();
  frame_->resize(320, 40);
  EXPECT_TRUE(view_testing::UnnamedControls(*frame_).empty());
  const std::vector<std::string> order = view_testing::TabOrder(*frame_->cboFormats);
  // The combo box is the frame's only tab stop.
  EXPECT_EQ(order, std::vector<std::string>{"cboFormats"});
  // The keyboard picks the next name.
  frame_->cboFormats->setFocus();
  QTest::keyClick(frame_->cboFormats, Qt::Key_Down);
  EXPECT_FALSE(view_testing::SaveScreenshot(*frame_, "import", "format-frame", QSize(320, 40)).empty());
}

}  // namespace
