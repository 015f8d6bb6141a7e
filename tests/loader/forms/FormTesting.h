#pragma once

// What the settings forms' tests share: the library's registry and forms,
// one loader of a registry row, its stored bytes, and a run of the
// program's loader dialog around it with a script that works the form.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "foundation/persistence/AdvFactories.h"
#include "foundation/widgets/ModalRunners.h"
#include "loader/LibraryForms.h"
#include "loader/LoaderRegistry.h"
#include "loader/forms/LoaderFormBases.h"
#include "model/loaders/LoaderClasses.h"
#include "model/loaders/Loaders.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/model/inputs/InputTesting.h"
#include "views/import/LoaderDialogs.h"

namespace form_testing {

// The loader's stored form, as bytes.
inline std::string StoredBytes(TLoader& loader) {
  auto saved = input_testing::Saved(loader);
  return {reinterpret_cast<const char*>(saved->GetData()), static_cast<std::size_t>(saved->GetSize())};
}

// A descendant of `root` named `name`; fails the test when
// there is none.
template <class T = QWidget>
T* Child(const QObject& root, const char* name) {
  T* found = root.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << "no control " << name;
  return found;
}

struct TFormsFixture {
  TFormsFixture() {
    static std::once_flag registered;
    std::call_once(registered, [] { RegisterLibraryClasses(Factory(), LoaderRows()); });
    loader_forms::RegisterLibraryForms();
    dialog->SetLoaderClasses(registry.get());
  }
  ~TFormsFixture() {
    loader_forms::UnregisterLibraryForms();
    ClearModalScripts();
  }

  // A new loader of the first registry row whose form is `form_class`.
  TRef<TLoader> LoaderOfForm(std::string_view form_class) const {
    for (int32_t i = 0; i < registry->Count(); ++i) {
      if (registry->GetFormClass(i) == form_class) return LoaderAt(i);
    }
    ADD_FAILURE() << "no loader has the form " << form_class;
    return {};
  }
  TRef<TLoader> LoaderAt(int32_t index) const {
    return TRef<TLoader>(static_cast<TLoader*>(registry->GetLoaderClass(index)->CreateInstance()));
  }

  // Runs the dialog on the loader; the script gets the form while the
  // dialog shows and ends it (OK or Cancel). Answers Execute's answer.
  bool Run(TRef<TLoader> loader, std::function<void(loader_forms::TfrmLoaderBase& form)> script) {
    dialog->SetLoader(std::move(loader));
    PushModalScript([this, script = std::move(script)](QDialog&) {
      auto* form = dynamic_cast<loader_forms::TfrmLoaderBase*>(dialog->SettingsForm());
      ASSERT_NE(form, nullptr);
      script(*form);
    });
    return dialog->Execute();
  }
  void ClickOk() const { dialog->btnOk->click(); }

  TRef<TLoaderClasses> registry = BuildLoaderRegistry(LoaderRows());
  TLifePtr<TdlgLoader> dialog = CreateInitialised<TdlgLoader>();
  support_testing::TRecordingUiServices ui;
};

}  // namespace form_testing
