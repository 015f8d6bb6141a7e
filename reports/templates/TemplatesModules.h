#pragma once

// TTemplatesModule: the document module of the workspace's templates. It
// owns the TTemplates catalogue, saved as a ".Templates" file. Its synopsis
// is named "Template Summary".
//
// The main thread only.

#include <string>

#include "reports/tasks/DocumentModules.h"

class TBranchElement;
class TTemplate;
class TTemplates;

class TTemplatesModule : public TDocumentModule {
  ADV_CLASS(TTemplatesModule, TDocumentModule)

  TTemplatesModule();

  // Owned.
  TTemplates& Templates() const { return *templates_; }

  // Empties the catalogue.
  void Clear() override;
  // The catalogue.
  TAdvPersistent& Document() override;
  // No template.
  bool IsEmpty() override;

  // Merges the templates of another ".Templates" file into the catalogue;
  // on failure reports "Unable to merge from file <b>%s.</b>" (the full
  // path, style 7).
  virtual void MergeFromFile(const std::string& file);
  // Reports "Template has no description" (style 7) for a template without
  // one; answers the template's root.
  virtual TBranchElement& CheckTemplate(const TTemplate& template_);

 protected:
  ~TTemplatesModule() override;

 private:
  TRef<TTemplates> templates_;
};
