/*
 * Keeps what a task run came to, words its caption and stores it as XML. Clear, Assign and
 * LoadFromFile of a single result send a reset notice before they touch the lines, because other
 * code may be borrowing them. A single result and a list of results load through the same helper,
 * which tidies up even after a load that failed part way.
 */
#include "app/tasks/TaskResults.h"

#include "foundation/collections/EmptyPlaces.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/objects/ResetWatches.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/DateTimeFormats.h"
#include "model/DroppedItems.h"
#include "model/selection/Metrics.h"
#include "model/selection/Synopses.h"

namespace {

constexpr uint8_t kTaskResultRootStyle = 6;

// Loads `read` from the XML file, leaving out the results (`list`) and the
// lines stored as nil, with one warning for the file; also when the load
// fails part way, as what was read stays.
void LoadResultsFileWith(TAdvPersistent& read, const std::string& file_name,
                         TAdvList* list = nullptr) {
  TDroppedPlaces dropped;
  LoadThenTidy([&] { read.LoadFromFileWith(file_name, &TAdvXMLReader::ClassInfo()); },
               [&] {
                 // Done before the count is read, so that one warning covers the results dropped
                 // here too.
                 if (list) DropEmptyPlaces(*list);
                 ReportDroppedItems("results file", file_name, dropped.Count());
               });
}

}  // namespace

std::string TaskResultTimeText(TDateTime value) { return FormatDateTime("ddddd tt", value); }

// Clear writes into the synopsis, so the tree has to exist before the body runs.
TTaskResult::TTaskResult() : synopsis_(new TSynopsis()) { Clear(); }

TTaskResult::~TTaskResult() { NotifyReset(this, TResetKind::Freed); }

// The lines go: the result frame, which borrows them, lets go first.
void TTaskResult::Clear() {
  NotifyReset(this, TResetKind::Cleared);
  synopsis_->Clear();
  synopsis_->SetStyle(kTaskResultRootStyle);
  // The plain name stands as the caption until UpdateCaption builds the worded one. Name and
  // Unique themselves survive a Clear.
  synopsis_->SetName(Name);
  Start = 0;
  Finish = 0;
}

void TTaskResult::UpdateCaption() {
  synopsis_->SetStyle(kTaskResultRootStyle);
  const std::string name = EncodeHTML(Name);
  std::string caption;
  // No usable finish: it is still 0, or older than the start. With Start 45000.5 and Finish 0 only
  // the start is told; with Finish 45000.75 the next branch tells a run of 0.25 days, six hours.
  if (Start > 0 && (Finish <= 0 || Start > Finish)) {
    caption = Format("%s started at <b>%s.</b>", {name, TaskResultTimeText(Start)});
  } else if (Start > 0) {
    caption = Format("%s started at <b>%s</b> and ran for <b>%s.</b>",
                     {name, TaskResultTimeText(Start), FormatDuration(GetDuration())});
  } else if (!Name.empty()) {
    caption = Format("<b>No results for %s are available.</b>", {name});
  } else {
    caption = "<b>No results are available.</b>";
  }
  synopsis_->SetName(caption);
}

const std::string& TTaskResult::GetCaption() const { return synopsis_->Name(); }

void TTaskResult::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // The cast checks nothing itself, so the source has to be a TTaskResult.
  const auto* other = static_cast<const TTaskResult*>(source);
  NotifyReset(this, TResetKind::Cleared);
  Name = other->Name;
  Unique = other->Unique;
  Start = other->Start;
  Finish = other->Finish;
  synopsis_->Assign(other->synopsis_.get());
}

// Serves both reading and writing. The field names are the stored format, so renaming one would
// cut off the files already saved.
void TTaskResult::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Name").DefineString(Name);
  filer.Field("Unique").DefineString(Unique);
  filer.Field("Start").DefineReal(Start);
  filer.Field("Finish").DefineReal(Finish);
  filer.Field("Synopsis").DefineObject(synopsis_);
  // Synopsis() and the methods here use the pointer without a test, so it must not stay null after
  // a read.
  if (!synopsis_) synopsis_ = MakeRef<TSynopsis>();  // a stored nil: no lines
}

void TTaskResult::SaveToFile(const std::string& file_name, uint32_t mode) {
  SaveToFileWith(file_name, &TAdvXMLWriter::ClassInfo(), mode);
}

void TTaskResult::LoadFromFile(const std::string& file_name) {
  NotifyReset(this, TResetKind::Cleared);  // the lines read replace the lines held
  LoadResultsFileWith(*this, file_name);
}

void TTaskResults::SaveToFile(const std::string& file_name, uint32_t mode) {
  SaveToFileWith(file_name, &TAdvXMLWriter::ClassInfo(), mode);
}

// The list is passed twice: as the object to read and as the list whose empty places are dropped,
// so that results stored as nil leave no null entries.
void TTaskResults::LoadFromFile(const std::string& file_name) {
  LoadResultsFileWith(*this, file_name, this);
}
