/*
 * Supplies what a settings object needs around it in a test: a root that files it as a nested
 * object, an environment with known answers, and the class registration that must run before
 * settings are built or filed.
 */
#pragma once

// A settings file's root in miniature (the application object's place) and
// a fixed environment, for the settings tests.

#include <string>

#include "app/AppClasses.h"
#include "app/Settings.h"
#include "foundation/FoundationClasses.h"
#include "foundation/collections/AdvStringMatches.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvFilers.h"
#include "model/ModelClasses.h"
#include "reports/ReportClasses.h"

class TTestSettingsRoot : public TAdvPersistent {
  ADV_CLASS(TTestSettingsRoot, TAdvPersistent)

  TTestSettingsRoot() : settings_(new TSettings()) {}
  TSettings& Settings() const { return *settings_; }
  void Define(TAdvFiler& filer) override {
    inherited::Define(filer);
    // Saving and loading are both driven through a filer, so this one name serves both directions.
    filer.Field("Settings").DefineObject(settings_);
  }

 private:
  TRef<TSettings> settings_;
};

class TTestSettingsEnvironment : public TSettingsEnvironment {
 public:
  int32_t width = 800;
  int32_t height = 600;

  std::string Title() const override { return "Vorlex Tallador Ambertin 4.3"; }
  std::string DefaultLoaderName() const override { return "Vorlex"; }
  // Reads the fields at each call, so a test can change them and run SetDefaults again for another
  // screen.
  void ScreenSize(int32_t& w, int32_t& h) const override {
    w = width;
    h = height;
  }
  void AddSummarySortDefaults(TAdvStringMatch& sort) const override {
    sort.Add("Users", "Hits");
    sort.Add("Sites", "Visits ");
  }
};

inline void RegisterSettingsTestClasses() {
  RegisterFoundationClasses();
  RegisterModelClasses();
  RegisterReportClasses();
  RegisterAppClasses();
  Factory().Register(&TTestSettingsRoot::ClassInfo());
}
