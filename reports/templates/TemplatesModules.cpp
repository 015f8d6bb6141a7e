/*
 * Offers the template catalogue as the module's document, so clearing, the emptiness test and
 * Document() all meet the same list. A failed merge and a missing description are reported in the
 * failure style, not raised.
 */
#include "reports/templates/TemplatesModules.h"

#include "foundation/support/AdvEncodings.h"
#include "model/selection/Synopses.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Templates.h"

namespace {

constexpr uint8_t kFailureStyle = 7;

}  // namespace

TTemplatesModule::TTemplatesModule() : templates_(MakeRef<TTemplates>()) {
  SetExtension(".Templates");
  Synopsis().SetName("Template Summary");
}

TTemplatesModule::~TTemplatesModule() = default;

void TTemplatesModule::Clear() {
  inherited::Clear();
  templates_->Clear();
}

TAdvPersistent& TTemplatesModule::Document() { return *templates_; }

bool TTemplatesModule::IsEmpty() { return templates_->Count() == 0; }

void TTemplatesModule::MergeFromFile(const std::string& file) {
  try {
    templates_->MergeFromFile(file);
  } catch (...) {
    // The message carries markup, so the path is encoded; an "&" in a folder name then shows as
    // itself.
    Report("Unable to merge from file <b>" + EncodeHTML(file) + ".</b>", kFailureStyle);
  }
}

TBranchElement& TTemplatesModule::CheckTemplate(const TTemplate& template_) {
  if (template_.Description().empty()) Report("Template has no description", kFailureStyle);
  return template_.Root();
}
