/*
 * Lets a test see and steer what the model asks of its surroundings: publications are counted,
 * problems are collected, and requests to read older files go to functions the test may set.
 * Without a function the answer is false, as if the file were not of that form.
 */
#pragma once

// A model context that records what the model asks of it, with optional
// readers of the older alias forms. Installed for the lifetime of the object.

#include <functional>
#include <string>
#include <vector>

#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "model/ModelContext.h"

class TRecordingContext : public TModelContext {
 public:
  TRecordingContext() {
    RegisterFoundationClasses();
    RegisterModelClasses();
    previous_ = SetModelContext(this);
  }
  // Puts back the context found at construction, so nested contexts must be destroyed in reverse
  // order.
  ~TRecordingContext() override { SetModelContext(previous_); }

  void PublishAliases() override { ++publications; }
  bool ReadVersion3Aliases(const std::string& path, TStringAliases& group) override {
    if (!version3) return false;
    // The alias readers return nothing, so having one set counts as success; the profile readers
    // below decide by their own result.
    version3(path, group);
    return true;
  }
  bool ReadGeneration1Catalogue(const std::string& path, TCatalogue& catalogue) override {
    if (!generation1) return false;
    generation1(path, catalogue);
    return true;
  }
  void ReportProblem(const std::string& text) override { problems.push_back(text); }
  void PublishProfiles() override { ++profile_publications; }
  bool ReadGeneration1Profiles(const std::string& path, TProfiles& profiles) override {
    return generation1_profiles && generation1_profiles(path, profiles);
  }
  bool ReadVersion3Profiles(const std::string& path, TProfiles& profiles) override {
    return version3_profiles && version3_profiles(path, profiles);
  }
  // Null unless the test sets it; the object is not deleted here.
  TCatalogue* ApplicationCatalogue() override { return catalogue; }
  TProfiles* ApplicationProfiles() override { return profiles; }

  int publications = 0;
  TCatalogue* catalogue = nullptr;  // the program's alias catalogue
  std::vector<std::string> problems;
  std::function<void(const std::string&, TStringAliases&)> version3;
  std::function<void(const std::string&, TCatalogue&)> generation1;
  int profile_publications = 0;
  std::function<bool(const std::string&, TProfiles&)> generation1_profiles;
  std::function<bool(const std::string&, TProfiles&)> version3_profiles;
  TProfiles* profiles = nullptr;    // borrowed

 private:
  TModelContext* previous_ = nullptr;
};
