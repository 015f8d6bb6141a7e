#include "reports/tasks/PublishModules.h"

#include "reports/documents/Documents.h"
#include "reports/tasks/EmailSettings.h"
#include "reports/tasks/PublishTasks.h"

TPublishModule::TPublishModule() = default;
TPublishModule::~TPublishModule() = default;

void TPublishModule::Reset() { Error("Reset", "not built"); }
void TPublishModule::Finish() { Error("Finish", "not built"); }
bool TPublishModule::CanRun() { return inherited::CanRun() && started_; }
void TPublishModule::StartDocument() { Error("StartDocument", "not built"); }
void TPublishModule::FinishDocument() { Error("FinishDocument", "not built"); }
void TPublishModule::Heading(std::string_view, bool) { Error("Heading", "not built"); }
void TPublishModule::EndSection() { Error("EndSection", "not built"); }
void TPublishModule::Description(std::string_view) { Error("Description", "not built"); }
bool TPublishModule::Publish() { Error("Publish", "not built"); }
void TPublishModule::DeleteDocument() { Error("DeleteDocument", "not built"); }
std::string TPublishModule::TargetPath() const { return target_path_; }
