/*
 * Feeds one engine with the IP addresses found among a collection's names, runs it and turns the
 * outcome into synopsis lines. The alias kind is kept in the engine alone, so setter, getter and
 * run all go through it. Stop and progress requests are passed on to the same engine, which is
 * made once with the module.
 */
#include "app/modules/ResolveModules.h"

#include <algorithm>
#include <string>

#include "app/imports/ResolveActions.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvNetworks.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/Synopses.h"
#include "model/selection/StringAliases.h"
#include "model/summaries/SummaryHashes.h"

namespace {

constexpr uint8_t kResolveLineInterrupted = 10;
constexpr uint8_t kResolveLineSummary = 12;

}  // namespace

TResolveModule::TResolveModule() : engine_(MakeRef<TResolveEngine>()) {
  Synopsis().SetName("Resolution Summary");
}

TResolveModule::~TResolveModule() = default;

void TResolveModule::SetAliases(TStringAliases* aliases) { engine_->SetAliases(aliases); }

TStringAliases* TResolveModule::GetAliases() const { return engine_->Aliases(); }

bool TResolveModule::Run() {
  TStringAliases* aliases = GetAliases();
  if (aliases == nullptr) {
    AddSynopsis("<b>You must choose which alias to resolve IP addresses into.</b>",
                kResolveLineInterrupted);
    return false;
  }
  const int32_t names = summaries_ != nullptr ? summaries_->GetCount() : 0;
  // The count follows all names, addresses or not: 5 names give 5 actions, 500 give 32.
  engine_->SetActionCount(std::min(names, kMaxResolveActions));
  // The engine serves every run, so it is reset before this run's addresses are added.
  engine_->Reset();
  if (summaries_ != nullptr) {
    summaries_->First();
    while (summaries_->More()) {
      const TSummary* name = summaries_->Next();
      if (name != nullptr && IsIPAddress(name->Name())) engine_->AddAddress(name->Name());
    }
  }
  SetStatus(Format("Resolving addresses into <b>%s</b>...", {EncodeHTML(aliases->Name())}));
  const bool result = RunEngine(engine_.get());
  // A stopped run goes on to the summary below, so one interrupted after 3 addresses were resolved
  // leaves two lines.
  if (engine_->Stopped()) {
    AddSynopsis("Resolution was interrupted by the user.", kResolveLineInterrupted);
  }
  const int32_t resolved = engine_->GetResolvedCount();
  if (resolved < 1) {
    AddSynopsis("<b>No addresses were resolved.</b>", kResolveLineSummary);
  } else {
    std::string was;
    WasWere(resolved, was);
    AddSynopsis(Format("<b>%d</b> %s %s resolved into <b>%s.</b>",
                       {resolved, StringPlural("address", resolved), was,
                        EncodeHTML(aliases->Name())}),
                kResolveLineSummary);
  }
  return result;
}

void TResolveModule::Stop() {
  inherited::Stop();
  engine_->Stop();
}

double TResolveModule::Progress() { return engine_->Progress(); }
