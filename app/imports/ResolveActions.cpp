/*
 * Spreads addresses over several workers, looks each one up, and stores the host names found as
 * aliases once the workers are done. Addresses go in before the run; the start hands out the
 * resolver, and each Execute call then handles one entry of its own list and moves next_ on. The
 * lists need no lock, because they are read for storing after the workers have ended.
 */
#include "app/imports/ResolveActions.h"

#include "foundation/collections/AdvStringMatches.h"
#include "foundation/support/AdvNetworks.h"
#include "model/selection/StringAliasAssigners.h"
#include "model/selection/StringAliases.h"

// ---- TResolveAction

TResolveAction::TResolveAction() : list_(MakeRef<TAdvStringMatch>()) {}

TResolveAction::~TResolveAction() = default;

void TResolveAction::Add(std::string_view address) { list_->Add(address, ""); }

void TResolveAction::Reset() {
  inherited::Reset();
  next_ = 0;
  list_->Clear();
}

void TResolveAction::Initialise() {
  inherited::Initialise();
  next_ = 0;
}

void TResolveAction::Execute() {
  const int32_t entry = next_.load(std::memory_order_relaxed);
  if (entry >= list_->Count()) return;
  try {
    const uint32_t address = StringToIP(list_->GetKey(entry));
    if (address != 0 && resolver_) {
      std::string host = resolver_(HostToNetLong(address));
      if (!IsHostName(host)) host.clear();
      list_->SetValue(entry, host);
    }
  } catch (...) {
    // A failed look-up finds nothing; the other addresses go on.
  }
  // Reached after a failure too: if the entry stayed current, Active would hold and the same
  // address would be tried again without end.
  next_.store(entry + 1, std::memory_order_relaxed);
}

bool TResolveAction::Active() { return NextEntry() < list_->Count() && !Stopped(); }

bool TResolveAction::Ready() { return list_->Count() > 0; }

int64_t TResolveAction::Total() { return list_->Count(); }

// ---- TResolveEngine

TResolveEngine::TResolveEngine() { SocketsStartup(); }

TResolveEngine::~TResolveEngine() { SocketsCleanup(); }

void TResolveEngine::AddAddress(std::string_view address) {
  // LeastTotal goes by Total, the list's length, so seven addresses over three empty actions end
  // as 3, 2 and 2.
  auto* fewest = static_cast<TResolveAction*>(Actions()->LeastTotal());
  if (fewest) fewest->Add(address);
}

int64_t TResolveEngine::GetDoneCount() { return Position(); }

bool TResolveEngine::Ready() {
  return inherited::Ready() && aliases_ != nullptr && GetDoneCount() < Total();
}

void TResolveEngine::Initialise() {
  // The default is built in a local and resolver_ stays unset, so a timeout changed later counts
  // from the next run.
  TReverseResolver resolver = resolver_;
  if (!resolver) {
    resolver = [timeout = lookup_timeout_](uint32_t address) {
      return GetHostNameOf(address, timeout);
    };
  }
  // This has to come before the inherited start, after which the workers may call the resolver.
  for (int32_t i = 0; i < Actions()->Count(); ++i) GetResolveAction(i)->SetResolver(resolver);
  inherited::Initialise();
}

void TResolveEngine::Finalise() {
  inherited::Finalise();
  StoreResults();
}

void TResolveEngine::StoreResults() {
  resolved_ = 0;
  if (aliases_ == nullptr) return;
  auto let_through = [this] {
    if (on_shared_files_updating_) on_shared_files_updating_(false);
  };
  if (on_shared_files_updating_) on_shared_files_updating_(true);
  // One publication at the end, after the notifications are let through.
  aliases_->BeginUpdate();
  try {
    for (int32_t i = 0; i < Actions()->Count(); ++i) {
      const TAdvStringMatch& list = GetResolveAction(i)->List();
      TStringAliasAssigner assigner(*aliases_);
      for (int32_t j = 0; j < list.Count(); ++j) {
        const std::string& host = list.GetValue(j);
        if (!host.empty() && assigner.Assign(list.GetKey(j), host)) ++resolved_;
      }
    }
  } catch (...) {
    // What was recorded before the failure is announced all the same; the
    // failure is the one that goes on.
    let_through();
    aliases_->Changed();
    try {
      // A second failure here is swallowed so that the first one is rethrown.
      aliases_->EndUpdate();
    } catch (...) {
    }
    throw;
  }
  let_through();
  aliases_->Changed();
  aliases_->EndUpdate();
}
