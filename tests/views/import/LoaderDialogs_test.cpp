#include "views/import/LoaderDialogs.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/imports/LoaderActions.h"
#include "controls/LoaderSettingsForms.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/loaders/LoaderClasses.h"
#include "model/loaders/Loaders.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/import/ImportViewTesting.h"

namespace {

class TSettingsTestLoader : public TLoader {
  ADV_CLASS(TSettingsTestLoader, TLoader)
  void GetFormatName(std::string& name) const override { name = "Test Format"; }
};

// Edits the loader's time zone; counts the forms alive, and fails in the
// step a test names.
class TTestSettingsForm : public TfrmLoaderSettings {
 public:
  enum class TFailure { None, Load };
  static inline int alive = 0;
  static inline TFailure failure = TFailure::None;

  explicit TTestSettingsForm(QWidget* owner)
      : TfrmLoaderSettings(owner), edtTimezone(new QLineEdit(this)) {
    ++alive;
    setObjectName(QStringLiteral("frmTestSettings"));
    edtTimezone->setObjectName(QStringLiteral("edtTimezone"));
    edtTimezone->setAccessibleName(QStringLiteral("Time zone"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edtTimezone);
  }
  ~TTestSettingsForm() override { --alive; }

  void LoadControls() override {
    if (failure == TFailure::Load) throw std::runtime_error("The settings cannot be read.");
    edtTimezone->setText(ToQString(Loader()->Timezone()));
  }
  void UpdateControls() override { edtTimezone->setEnabled(true); }
  void SaveControls() override { Loader()->SetTimezone(ToStdString(edtTimezone->text())); }
  QSize ClientSize() const override { return {320, 120}; }

  QLineEdit* edtTimezone;
};

struct TLoaderDialogFixture {
  TLoaderDialogFixture() {
    RegisterLoaderSettingsForm("TfrmTestSettings",
                               [](QWidget* owner) { return new TTestSettingsForm(owner); });
    RegisterLoaderSettingsForm("TfrmFailingSettings", [](QWidget*) -> TfrmLoaderSettings* {
      throw std::runtime_error("The form cannot be made.");
    });
    engine->Registry().Add(&TSettingsTestLoader::ClassInfo(), "TfrmTestSettings");
    dialog->SetLoaderEngine(engine.get());
    dialog->SetLoader(MakeRef<TSettingsTestLoader>());
    TTestSettingsForm::failure = TTestSettingsForm::TFailure::None;
  }
  ~TLoaderDialogFixture() {
    UnregisterLoaderSettingsForm("TfrmTestSettings");
    UnregisterLoaderSettingsForm("TfrmFailingSettings");
    ClearModalScripts();
  }
  TTestSettingsForm* Form() const {
    return dynamic_cast<TTestSettingsForm*>(dialog->SettingsForm());
  }
  std::string SavedTimezone() const {
    const int32_t index = engine->Defaults().IndexOfName("Test Format");
    return index < 0 ? "<none>" : engine->Defaults().GetLoader(index)->Timezone();
  }

  TRef<TLoaderEngine> engine = MakeRef<TLoaderEngine>();
  TLifePtr<TdlgLoader> dialog = CreateInitialised<TdlgLoader>();
  support_testing::TRecordingUiServices ui;
};

TEST(LoaderDialog, OkSavesTheFormIntoTheLoaderAndAsDefaultsWhenAsked) {
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "saving defaults" : "not saving defaults");
    TLoaderDialogFixture f;
    f.dialog->SetSaveAsDefaults(save);
    bool hosted = false;
    PushModalScript([&](QDialog& dialog) {
      TTestSettingsForm* form = f.Form();
      ASSERT_TRUE(form);
      hosted = form->parentWidget() == f.dialog->pnlClient && form->isVisible();
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Test Format Properties"));
      form->edtTimezone->setText(QStringLiteral("+02:00"));
      if (save) {
        EXPECT_EQ(view_testing::UnnamedControls(dialog), std::vector<std::string>{});
        std::vector<std::string> order = view_testing::TabOrder(*form->edtTimezone);
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order,
                  (std::vector<std::string>{"btnCancel", "btnDefaults", "btnOk", "edtTimezone"}));
        EXPECT_FALSE(
            view_testing::SaveScreenshot(dialog, "import", "dlgLoader", QSize(360, 200)).empty());
      }
      f.dialog->btnOk->click();
    });
    EXPECT_TRUE(f.dialog->Execute());
    EXPECT_TRUE(hosted);
    EXPECT_EQ(f.dialog->Loader()->Timezone(), "+02:00");
    EXPECT_EQ(f.SavedTimezone(), save ? "+02:00" : "<none>");
    EXPECT_EQ(f.dialog->SettingsForm(), nullptr);
    EXPECT_EQ(TTestSettingsForm::alive, 0) << "the form is freed before Execute ends";
  }
}

TEST(LoaderDialog, CancelKeepsTheLoaderAndDefaultsGoBackToANewLoader) {
  TLoaderDialogFixture f;
  PushModalScript([&](QDialog&) {
    f.Form()->edtTimezone->setText(QStringLiteral("+09:00"));
    f.dialog->btnCancel->click();
  });
  EXPECT_FALSE(f.dialog->Execute());
  EXPECT_EQ(f.dialog->Loader()->Timezone(), "");

  TRef<TSettingsTestLoader> saved = MakeRef<TSettingsTestLoader>();
  saved->SetTimezone("+05:00");
  f.engine->SaveDefault(*saved);
  TRef<TLoader> edited = f.engine->LoaderFor("Test Format");
  edited->SetTimezone("+07:00");
  const TLoader* before = edited.get();
  f.dialog->SetLoader(edited);
  f.dialog->SetSaveAsDefaults(true);
  PushModalScript([&](QDialog&) {
    EXPECT_EQ(ToStdString(f.Form()->edtTimezone->text()), "+07:00");
    f.dialog->btnDefaults->click();
    EXPECT_EQ(ToStdString(f.Form()->edtTimezone->text()), "");
    f.dialog->btnOk->click();
  });
  EXPECT_TRUE(f.dialog->Execute());
  EXPECT_NE(f.dialog->Loader(), before);
  EXPECT_FALSE(f.dialog->SaveAsDefaults());
  EXPECT_EQ(f.SavedTimezone(), "<none>") << "Defaults forgot them and OK saved none";
}

TEST(LoaderDialog, WithoutAFormOrWhenTheFormFailsTheAnswerIsFalse) {
  struct TCase {
    const char* what;
    const char* form_class;
    TTestSettingsForm::TFailure failure;
    const char* shown;
  };
  const TCase cases[] = {
      {"no form paired", "", TTestSettingsForm::TFailure::None, nullptr},
      {"a form name nothing makes", "TfrmMissing", TTestSettingsForm::TFailure::None, nullptr},
      {"making the form fails", "TfrmFailingSettings", TTestSettingsForm::TFailure::None,
       "The form cannot be made."},
      {"loading the form fails", "TfrmTestSettings", TTestSettingsForm::TFailure::Load,
       "The settings cannot be read."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TLoaderDialogFixture f;
    // A registry given to the dialog is searched before the engine's.
    TRef<TLoaderClasses> own = MakeRef<TLoaderClasses>();
    own->Add(&TSettingsTestLoader::ClassInfo(), c.form_class);
    f.dialog->SetLoaderClasses(own.get());
    if (*c.form_class == '\0') f.engine->Registry().Clear();
    TTestSettingsForm::failure = c.failure;
    PushModalScript([&](QDialog&) { f.dialog->btnOk->click(); });
    f.dialog->SetSaveAsDefaults(true);
    EXPECT_FALSE(f.dialog->Execute());
    EXPECT_EQ(PendingModalScripts(), 1) << "the dialog never showed";
    EXPECT_EQ(f.SavedTimezone(), "<none>");
    EXPECT_EQ(TTestSettingsForm::alive, 0);
    ASSERT_EQ(f.ui.boxes.size(), c.shown ? 1u : 0u);
    if (c.shown) {
      EXPECT_NE(f.ui.boxes[0].message.find(c.shown), std::string::npos);
    }
  }
}

// The loader library's Open registers the settings forms its registry
// names; the dialog then edits a Squid loader in the custom form, and the
// library's Close takes the forms away again.
TEST(LoaderDialog, TheLoaderLibraryBringsTheSettingsFormsOfItsLoaders) {
  support_testing::TRecordingUiServices ui;
  {
    import_view_testing::TTestStorages storages;
    const std::string loaders = storages.File("loaders");
    std::filesystem::create_directories(loaders);
    std::filesystem::copy_file(TALLADOR_LOADER_LIBRARY, loaders + "/libloader.so");
    TLoaderEngine& engine = storages.Module().LoaderEngine();
    engine.SetLibraryFolder(loaders);
    engine.SetUserDefaultsFolder(loaders);
    storages.Module().Load();
    ASSERT_GT(engine.Registry().Count(), 90);
    for (const char* form : {"TfrmLoader", "TfrmDateFormat", "TfrmCustom", "TfrmNetgear"}) {
      EXPECT_TRUE(HasLoaderSettingsForm(form)) << form;
    }
    TLifePtr<TdlgLoader> dialog = CreateInitialised<TdlgLoader>();
    dialog->SetLoaderEngine(&engine);
    dialog->SetLoader(engine.LoaderFor("Squid Proxy"));
    PushModalScript([&](QDialog& shown) {
      EXPECT_EQ(shown.windowTitle(), QStringLiteral("Squid Proxy Properties"));
      auto* form = dialog->SettingsForm();
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->objectName(), QStringLiteral("frmCustom"));
      auto* zone = form->findChild<QComboBox*>(QStringLiteral("cboTimeZone"));
      ASSERT_NE(zone, nullptr);
      zone->setEditText(QStringLiteral("+06:00"));
      dialog->btnOk->click();
    });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->Loader()->Timezone(), "+06:00");
    dialog.reset();
  }
  EXPECT_FALSE(HasLoaderSettingsForm("TfrmCustom")) << "closed with its library";
  EXPECT_EQ(ui.boxes.size(), 0u);
}

}  // namespace
