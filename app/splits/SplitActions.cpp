/*
 * Splits the hits of a storage into output storages, one for each file name that the items of a
 * summary lead to. The engine opens the storage, has the action collect its files and lends it a
 * profiler when the summary needs one. The action then reads one file per Execute; SplitHit finds
 * the hit's item, OutputOf the output for it, and CopyHit makes the copy that is written. Finalise
 * completes the outputs, telling them whether the split was whole, and EndRun gives back the
 * profiler, the storage and its lock. Progress is kept in atomic counters.
 */
#include "app/splits/SplitActions.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/splits/SplitOutputs.h"
#include "app/splits/SplitSteps.h"
#include "foundation/support/AdvFolders.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/volumes/AfsEntities.h"
#include "model/hits/TalladorHits.h"
#include "model/inputs/Periods.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Profilers.h"
#include "model/storage/StorageIterators.h"
#include "model/storage/Storages.h"
#include "model/storage/Stores.h"
#include "model/summaries/DateParts.h"
#include "model/summaries/Dates.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/FiniteSummaries.h"
#include "model/summaries/Summaries.h"
#include "reports/engines/OutputEngines.h"
#include "reports/engines/ProfilerSources.h"

namespace {

// Hits between two updates of the position in the file being read.
constexpr uint32_t kSplitPositionStride = 1024;
// Hit kinds a summary may count: a 16-bit set.
constexpr uint8_t kSplitKindLimit = 16;
// Both the engine, when it acquires a profiler, and the action, when it uses one, compare the
// summary's default name with this.
constexpr std::string_view kSplitProfilesName = "Profiles";
constexpr std::string_view kSplitNoAliases = "(no aliases)";

// An unnamed item of a collection counted by dictionary index is named
// from the dictionary by the collection that made it.
void SplitNameFromDictionary(TSummary& item, TSummaries& producer) {
  if (!item.Name().empty()) return;
  auto* finite = AdvCast<TFiniteSummary>(&item);
  auto* names = AdvCast<TFiniteSummaries>(&producer);
  if (finite && names) names->NameItem(*finite, finite->Index());
}

}  // namespace

// Departments are split as Users under the alias "Departments", whatever alias was passed; the
// "(no aliases)" choice becomes an empty alias.
TSplitCriteria SplitCriteriaFor(std::string_view summary, std::string_view alias) {
  if (summary == "Departments") return {"Users", "Departments"};
  TSplitCriteria criteria{std::string(summary), std::string(alias)};
  if (criteria.alias == kSplitNoAliases) criteria.alias.clear();
  return criteria;
}

// ---- TSplitAction

TSplitAction::TSplitAction()
    : reader_(MakeRef<THitStore>()),
      content_reader_(MakeRef<TDataStore>()),
      read_hit_(MakeRef<TTalladorHit>()),
      write_hit_(MakeRef<THit>()),
      files_(MakeRef<TAfsFiles>()),
      outputs_(MakeRef<TSplitOutputs>()) {
  reader_->ForReading();
  content_reader_->ForReading();
}

TSplitAction::~TSplitAction() = default;

// The file list and its sizes are cleared here and not in Initialise, because the engine calls
// Reset and then CollectFiles before its inherited Initialise.
void TSplitAction::Reset() {
  inherited::Reset();
  files_->Clear();
  sizes_.clear();
  outputs_ = MakeRef<TSplitOutputs>();
  item_outputs_.clear();
  next_ = 0;
  total_ = 0;
  done_ = 0;
  in_file_ = 0;
  written_ = 0;
  failed_ = 0;
}

bool TSplitAction::Ready() { return storage_ != nullptr && summary_ != nullptr; }

void TSplitAction::CollectFiles() {
  total_ = 0;
  // The days in date order, not the volume's (a hash table's): the hits of a
  // storage are interned into its dictionaries in date order, so read so the
  // texts of a dictionary window are fetched while it is in memory, where in
  // the volume's order the windows were read again for almost every day.
  std::vector<std::pair<int32_t, std::string>> days;
  TStorageIterator& iterator = *storage_->Iterator();
  iterator.Start();
  try {
    for (iterator.First(); iterator.More(); iterator.Next()) {
      // Content stores are not files of the run: ReadFile opens the one for a hit's day when a hit
      // has content.
      if (iterator.IsContentStore()) continue;
      days.emplace_back(iterator.GetDay(), iterator.GetName());
    }
  } catch (...) {
    iterator.Stop();
    throw;
  }
  iterator.Stop();
  std::stable_sort(days.begin(), days.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [day, name] : days) {
    TRef<TAfsFile> entry = TAfsEntity::CreateOn<TAfsFile>(storage_->Volume(), name);
    AddFile(*entry);
  }
}

// Adds one entry to files_ and one to sizes_, which must stay in step as Execute uses one index
// for both. The size serves only for progress, so a file that cannot be opened is listed with 0.
void TSplitAction::AddFile(TAfsEntity& entry) {
  TRef<TAfsFile> file = TAfsEntity::CreateOn<TAfsFile>(entry.Volume(), entry.Name());
  int64_t size = 0;
  try {
    file->OpenWithMode(kAfsModeRead, kAfsShareRead);
    size = file->Stream()->GetSize();
  } catch (const std::exception&) {
    // Read in its turn all the same, where it fails and counts as done.
  }
  file->Close();
  files_->Add(file.release());
  sizes_.push_back(size);
  total_ += size;
}

void TSplitAction::Initialise() {
  // Broken until the run is set up: a failure here leaves it so.
  broken_ = true;
  inherited::Initialise();
  next_ = 0;
  done_ = 0;
  in_file_ = 0;
  // -1 means that no content store is open.
  content_day_ = -1;
  folder_ = PathIncludeTrailingDelimiter(folder_);
  if (!FolderForce(folder_)) Error("Initialise", "Cannot create the folder " + folder_);
  const int32_t first_day = storage_->Periods()->GetFirstDay();
  const int32_t last_day = storage_->Periods()->GetLastDay();
  // The summary and its base are set up alike, over the storage's whole range of days, before
  // either is given a hit.
  auto bind = [&](TSummaries& summary) {
    summary.SetStorage(storage_);
    summary.SetFirstDay(first_day);
    summary.SetLastDay(last_day);
    summary.Prepare();
  };
  bind(*summary_);
  // Keeps the low 16 bits, 0xFFFF, one for each hit kind that SplitHit can test.
  kinds_ = summary_->Class().ProtocolMask() & ((1u << kSplitKindLimit) - 1);
  profiling_ = profiler_ != nullptr && summary_->Class().DefaultName() == kSplitProfilesName;
  base_ = nullptr;
  // A summary not fed by hits is derived from another: the hits go to that source first and
  // OwnItem maps the result. When the registry gives no source, base_ stays null and SplitHit
  // feeds the summary itself.
  if (!summary_->IsHitFed()) {
    const TDrilldowns& registry = registry_ ? *registry_ : StandardDrilldowns();
    base_ = registry.CreateByName(summary_->GetSourceName());
    if (base_) bind(*base_);
  }
  read_hit_->SetStorage(storage_);
  for (TStore* store : {static_cast<TStore*>(reader_.get()),
                        static_cast<TStore*>(content_reader_.get())}) {
    store->SetStorage(storage_);
    store->SetVolume(storage_->Volume());
  }
  broken_ = false;
}

void TSplitAction::Execute() {
  const int32_t index = next_.load(std::memory_order_relaxed);
  if (index >= files_->Count()) return;
  TAfsEntity& entry = *files_->GetEntity(index);
  // Done with the file's collected size however its reading ends.
  struct TFileDone {
    TSplitAction& action;
    int64_t size;
    int32_t next;
    ~TFileDone() {
      // Swaps the position within the file for its whole collected size, then moves on. As this
      // also runs during a throw, a failing file is not read a second time.
      action.in_file_ = 0;
      action.done_ += size;
      action.next_.store(next, std::memory_order_relaxed);
    }
  } file_done{*this, sizes_[static_cast<std::size_t>(index)], index + 1};
  try {
    ReadFile(entry);
  } catch (...) {
    // Read errors end inside ReadFile, so what arrives here is mostly a failing output; the mark
    // makes Finalise complete the outputs as not whole.
    broken_ = true;
    reader_->Close();
    throw;
  }
}

// Keeps two kinds of failure apart: opening and reading are inside the try blocks and cost only
// this file, while SplitHit is outside them and its exceptions go on to Execute.
void TSplitAction::ReadFile(TAfsEntity& entry) {
  bool read_failed = false;
  try {
    reader_->SetDay(DayOfStoreName(entry.Name()));
    reader_->Open();
    reader_->Rewind();
  } catch (const std::exception&) {
    read_failed = true;
  }
  uint32_t stride = 0;
  while (!read_failed && reader_->HasMore() && !Stopped()) {
    try {
      // The hit object is reused, so the content of the one before is dropped first.
      read_hit_->SetContent(nullptr);
      reader_->ReadHit(*read_hit_);
      if (read_hit_->HasContent()) {
        const int32_t day = read_hit_->GetDayNumber();
        // The content store stays open while hits of the same day follow each other.
        if (day != content_day_) {
          content_reader_->Close();
          // Set back before the open, so that a failed one does not leave the old day marked as
          // open and the next file tries again.
          content_day_ = -1;
          content_reader_->SetDay(day);
          content_reader_->Open();
          content_day_ = day;
        }
        read_hit_->SetContent(content_reader_->ReadContent(read_hit_->ContentOffset()));
      }
    } catch (const std::exception&) {
      // A damaged store costs the rest of its file, not the split.
      read_failed = true;
      break;
    }
    // A failing output ends the split.
    SplitHit(*read_hit_);
    if (++stride == kSplitPositionStride) {
      stride = 0;
      in_file_.store(reader_->GetPosition(), std::memory_order_relaxed);
    }
  }
  // Counts files, not hits; hits already written from a damaged file stay in the outputs.
  if (read_failed) failed_.fetch_add(1, std::memory_order_relaxed);
  reader_->Close();
}

bool TSplitAction::Active() {
  return next_.load(std::memory_order_relaxed) < files_->Count() && !Stopped();
}

// With files of 100 and 300 bytes, 120 bytes into the second gives 100 + 120 = 220 of a total of
// 400.
int64_t TSplitAction::Position() {
  return done_.load(std::memory_order_relaxed) + in_file_.load(std::memory_order_relaxed);
}

void TSplitAction::Finalise() {
  TSplitSteps steps;
  steps.Run([&] { reader_->Close(); });
  steps.Run([&] { content_reader_->Close(); });
  content_day_ = -1;
  base_ = nullptr;
  // The map holds plain pointers to items and outputs, so it is emptied before the summary and the
  // outputs are completed.
  item_outputs_.clear();
  if (summary_) steps.Run([&] { summary_->Complete(); });
  // A split that failed or was stopped replaces no storage of an earlier one.
  const bool whole = !broken_ && !Stopped() && !steps.Failed();
  if (storage_) steps.Run([&] { outputs_->Complete(*storage_, whole); });
  steps.Run([&] { inherited::Finalise(); });
  steps.Finish();
}

TSummary* TSplitAction::OwnItem(TSummary& base_item, THit& hit) {
  // A date's part (month, week, day of the week) by the date's day; any
  // other derived kind counts the hit itself.
  if (auto* parts = AdvCast<TDateParts>(summary_)) {
    if (const auto* date = AdvCast<TDate>(&base_item)) {
      const int32_t code = parts->CodeOfDay(date->Day());
      // A negative code means that the date has no part here; the null makes SplitHit leave the
      // hit out.
      return code < 0 ? nullptr : parts->ItemOfCode(static_cast<uint32_t>(code));
    }
  }
  return summary_->AddHit(hit);
}

// Remembers the output by the item's address, so naming, alias mapping and the file lookup are
// done only for an item's first hit. Items must therefore stay where they are for the whole run.
TSplitOutput& TSplitAction::OutputOf(TSummary& item, TSummaries& producer) {
  const auto known = item_outputs_.find(&item);
  if (known != item_outputs_.end()) return *known->second;
  SplitNameFromDictionary(item, producer);
  text_.assign(item.GetName());
  if (access_ && access_->IsOpen()) {
    access_->Map(text_, true, group_);
    text_ = group_;
  }
  std::string file = SplitOutputFileName(folder_, text_);
  // Different items can arrive at the same file name, for instance when mapped to one group; they
  // then share an output.
  TSplitOutput* output = outputs_->Find(file);
  if (!output) {
    file = outputs_->ExistingName(file);
    // Checked before the output is added, and only for a file new to this run, since a known one
    // has passed already.
    if (SplitOutputIsKept(file, kept_)) {
      Error("SplitHit", "The storage for \"" + text_ + "\" would replace " + file +
                            ", which is being split or is open. Choose another output folder.");
    }
    output = outputs_->Add(file);
  }
  item_outputs_.emplace(&item, output);
  return *output;
}

void TSplitAction::SplitHit(TTalladorHit& hit) {
  const uint8_t kind = hit.Protocol();
  // The limit is tested first to keep the shift within the 16 kinds; kind 3, for example, needs
  // bit value 8 in kinds_.
  if (kind >= kSplitKindLimit || (kinds_ & (1u << kind)) == 0) return;
  // Only a hit without a stored profile is categorised here, and before AddHit, so that the
  // summary is given the hit with its category.
  if (profiling_ && hit.ProfileIndex() == -1) {
    profiler_->GetHitCategory(hit, text_);
    hit.SetCategory(text_);
  }
  TSummaries& producer = base_ ? *base_ : *summary_;
  TSummary* item = producer.AddHit(hit);
  if (!item) return;
  if (base_) {
    // The base's item named first: the mapping may need its name.
    SplitNameFromDictionary(*item, *base_);
    item = OwnItem(*item, hit);
    if (!item) return;
  }
  // The item belongs to summary_ by now, whether it was counted directly or mapped from the base.
  TSplitOutput& output = OutputOf(*item, *summary_);
  CopyHit(hit);
  outputs_->Write(output, *storage_, *write_hit_);
  written_.fetch_add(1, std::memory_order_relaxed);
}

void TSplitAction::CopyHit(TTalladorHit& from) {
  // Unbound: the output store interns the texts given here, and a bound hit
  // would fill an empty one from the output's dictionaries.
  THit& to = *write_hit_;
  to.Clear();
  to.Block() = from.Block();
  to.SetSource(from.GetSource());
  to.SetDestination(from.GetDestination());
  to.SetResource(from.GetResource());
  to.SetQuery(from.GetQuery());
  to.SetAgent(from.GetAgent());
  to.SetReferer(from.GetReferer());
  to.SetMethod(from.GetMethod());
  to.SetSourceAddress(from.GetSourceAddress());
  to.SetDestinationAddress(from.GetDestinationAddress());
  // A category already on the hit, such as the profiler's, comes first. Otherwise the stored index
  // is turned into text through the source's dictionary, because the index has no meaning in
  // another storage. group_ is free as a buffer here, as OutputOf is done with it.
  if (!from.Category().empty()) {
    to.SetCategory(from.Category());
  } else if (from.ProfileIndex() >= 0) {
    storage_->Profiles()->GetText(from.ProfileIndex(), group_);
    to.SetCategory(group_);
  }
  to.SetContent(from.Content());
  // An offset refers to the source's content store, so it is not carried over when there is no
  // content to write.
  if (!from.Content()) to.SetContentOffset(-1);
}

// ---- TSplitEngine

TSplitEngine::TSplitEngine() { SetActionCount(1); }

TSplitEngine::~TSplitEngine() = default;

// Passes the settings on anew for each run, after Reset. The storage must be open before its files
// are collected, and any failure goes through EndRun before it is rethrown.
void TSplitEngine::Initialise() {
  TSplitAction& action = Action();
  action.Reset();
  action.SetStorage(storage_);
  action.SetSummary(summary_);
  action.SetAccess(access_);
  action.SetRegistry(registry_);
  action.SetOutputFolder(folder_);
  std::vector<std::string> kept = open_files_;
  // The storage being split is itself a kept file, so that OutputOf refuses an output that would
  // replace it.
  if (storage_) kept.push_back(storage_->Path());
  action.SetKeptFiles(std::move(kept));
  action.SetProfiler(nullptr);
  try {
    if (storage_) {
      // The lock is taken before the storage is opened and released by EndRun after it is closed.
      use_ = storage_->Use();
      storage_->Open();
      // Set only once Open has returned, so that EndRun closes nothing that was not opened.
      opened_ = true;
      action.CollectFiles();
    }
    if (summary_ && profiler_source_ &&
        summary_->Class().DefaultName() == kSplitProfilesName) {
      profiler_ = profiler_source_->AcquireProfiler();
      if (profiler_) profiler_->BeginProfiling();
      action.SetProfiler(profiler_);
    }
    inherited::Initialise();
  } catch (...) {
    EndRun();
    throw;
  }
}

void TSplitEngine::Finalise() {
  try {
    inherited::Finalise();
  } catch (...) {
    EndRun();
    throw;
  }
  EndRun();
}

// Undoes Initialise in reverse order: profiler, storage, lock. Each mark is cleared before its
// call, so a second EndRun finds nothing to do. Exceptions are swallowed so that the later steps
// still run and an error being rethrown by the caller is not replaced.
void TSplitEngine::EndRun() {
  Action().SetProfiler(nullptr);
  if (profiler_) {
    TProfiler* profiler = profiler_;
    profiler_ = nullptr;
    try {
      profiler->EndProfiling();
    } catch (...) {
    }
    profiler_source_->ReleaseProfiler(profiler);
  }
  if (opened_) {
    opened_ = false;
    try {
      storage_->Close();
    } catch (...) {
    }
  }
  if (use_.owns_lock()) use_.unlock();
}
