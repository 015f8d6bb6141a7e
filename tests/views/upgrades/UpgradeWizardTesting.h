#pragma once

// What the upgrade wizard's tests share: a fake tree of installations in a
// temporary folder, documents of the current forms written into it, the
// application's model context (which reads the version-3 alias files), a
// document module that records its saves and loads, and a storage upgrade
// of its own, registered while a test needs it.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ApplicationContexts.h"
#include "app/Logs.h"
#include "app/Settings.h"
#include "app/modules/UpgradeActions.h"
#include "app/tasks/BatchTasks.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Profiles.h"
#include "reports/tasks/DocumentModules.h"
#include "reports/templates/Templates.h"
#include "tests/TestData.h"
#include "tests/model/selection/TempFolder.h"
#include "upgrades/UpgradeClasses.h"
#include "views/storages/StorageUpgradeRunners.h"

namespace upgrade_testing {

// A temporary folder whose files are written by relative path.
class TUpgradeTree {
 public:
  // The root, with its trailing delimiter.
  std::string Root() const { return folder_.File(""); }
  std::string Path(const std::string& relative) const { return folder_.File(relative); }
  // Writes the file, making its folders.
  std::string Put(const std::string& relative, const std::string& bytes = "x") const {
    const std::string path = Path(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    TTempFolder::Write(path, bytes);
    return path;
  }
  std::string Folder(const std::string& relative) const {
    std::filesystem::create_directories(Path(relative));
    return Path(relative) + "/";
  }
  // A copy of a file of the older forms' test data.
  std::string PutOlderForm(const std::string& data, const std::string& relative) const {
    const std::string path = Put(relative);
    std::filesystem::copy_file(TestDataFolder() / "upgrades" / "data" / data, path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
  }
  // Current-form documents.
  std::string PutProfiles(const std::string& relative, const std::string& profile,
                          const std::string& keyword) const {
    TRef<TProfiles> profiles = MakeRef<TProfiles>();
    profiles->AddInclude(profile, keyword);
    const std::string path = Put(relative);
    profiles->SaveToFile(path);
    return path;
  }
  std::string PutAliases(const std::string& relative, const std::string& group,
                         const std::string& alias, const std::string& pattern) const {
    TRef<TCatalogue> catalogue = MakeRef<TCatalogue>();
    static_cast<TStringAlias*>(catalogue->ForceGroup(group)->ForceByName(alias))
        ->AddPattern(pattern);
    const std::string path = Put(relative);
    catalogue->SaveToFile(path);
    return path;
  }
  std::string PutTemplates(const std::string& relative, const std::string& name) const {
    TRef<TTemplates> templates = MakeRef<TTemplates>();
    templates->Force(name);
    const std::string path = Put(relative);
    templates->SaveToFile(path);
    return path;
  }
  std::string PutTasks(const std::string& relative) const {
    TRef<TBatchTasks> tasks = MakeRef<TBatchTasks>();
    tasks->Add(tasks->NewTask().release());
    const std::string path = Put(relative);
    tasks->SaveToFile(path);
    return path;
  }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(Path(relative)); }

 private:
  TTempFolder folder_;
};

// The classes registered and the application's model context installed,
// for the test's lifetime.
class TUpgradeModel {
 public:
  TUpgradeModel() {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterUpgradesClasses();
    previous_ = SetModelContext(&context_);
  }
  ~TUpgradeModel() { SetModelContext(previous_); }

 private:
  TRef<TSettings> settings_ = MakeRef<TSettings>();
  TRef<TTextLog> log_ = TRef<TTextLog>(new TTextLog());
  TApplicationContext context_{*settings_, *log_};
  TModelContext* previous_ = nullptr;
};

// A document module that keeps no document and records "Save" and "Load".
class TRecordingDocumentModule : public TDocumentModule {
  ADV_CLASS(TRecordingDocumentModule, TDocumentModule)
 public:
  std::vector<std::string>* calls = nullptr;
  std::string label;
  void Save() override {
    if (calls) calls->push_back(label + " Save");
  }
  void Load() override {
    if (calls) calls->push_back(label + " Load");
  }
};

// Converts in three steps on the polling thread, then writes "converted"
// to the target; a source whose name holds "bad" fails with a message, and
// a stop ends it unconverted.
class TWizardTestUpgrade : public TUpgradeAction {
  ADV_CLASS(TWizardTestUpgrade, TUpgradeAction)
 public:
  static inline int steps = 0;
  static inline std::function<void()> on_step;

  void Initialise() override {
    inherited::Initialise();
    left_ = 3;
  }
  bool Active() override { return left_ > 0 && !Stopped(); }
  void Execute() override {
    --left_;
    ++steps;
    if (on_step) on_step();
  }
  void Finalise() override {
    // The base's worker (which has no steps here) is joined before this
    // action may go.
    inherited::Finalise();
    if (SourcePath().find("bad") != std::string::npos) {
      SetOutcome(false, "The file <b>bad</b> is not an old storage.");
      return;
    }
    if (Stopped()) {
      SetOutcome(false, "");
      return;
    }
    TTempFolder::Write(TargetPath(), "converted");
    SetOutcome(true, "");
  }
  int64_t Position() override { return 3 - left_; }
  int64_t Total() override { return 3; }

 private:
  int left_ = 0;
};

// The test upgrade registered for storages and data files while it lives.
class TRegisteredTestUpgrade {
 public:
  TRegisteredTestUpgrade() {
    StorageUpgradeClasses().storage = &TWizardTestUpgrade::ClassInfo();
    StorageUpgradeClasses().data_file = &TWizardTestUpgrade::ClassInfo();
    TWizardTestUpgrade::steps = 0;
  }
  ~TRegisteredTestUpgrade() {
    StorageUpgradeClasses() = TStorageUpgradeClasses();
    TWizardTestUpgrade::on_step = nullptr;
  }
};

}  // namespace upgrade_testing
