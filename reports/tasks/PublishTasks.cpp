/*
 * Holds the settings of a publish run and turns its mail part into a message sent over SMTP or
 * through the user's mail client. A publish task owns its display, location and email parts, and
 * its clearing, copying and storing pass down to them. Define names the fields in a fixed sequence
 * for reading and writing alike, so changing that sequence changes the stored form. Each send
 * builds a new mail object from the task's lists and lets failures raise to the caller.
 */
#include "reports/tasks/PublishTasks.h"

#include "foundation/net/AdvMAPIs.h"
#include "foundation/net/AdvSMTPs.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/DateTimeFormats.h"
#include "model/storage/StorageNames.h"
#include "reports/documents/Documents.h"

namespace {

// A trailing key is read only when the next value is a boolean.
bool BooleanFollows(TAdvFiler& filer) {
  // A filer that is not a reader gets true, which is why the key is always written. When reading
  // data without "Executable", the next value is the Display object, so the key is passed over and
  // the field keeps the value it had.
  return !IsA<TAdvReader>(&filer) || filer.Peek() == TAdvFilerType::Boolean;
}

TRef<TAdvStrings> NewAddressList() {
  TRef<TAdvStrings> list(new TAdvStrings());
  list->SetSeparator(",");
  list->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
  return list;
}

}  // namespace

void TLocationTask::Clear() {
  inherited::Clear();
  Folder.clear();
  Extract = false;
}

// The cast is unchecked: source must be a TLocationTask. The same holds for the email and publish
// tasks below.
void TLocationTask::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TLocationTask*>(source);
  Folder = other->Folder;
  Extract = other->Extract;
}

void TLocationTask::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Folder").DefineString(Folder);
  filer.Field("Extract").DefineBoolean(Extract);
}

TEmailTask::TEmailTask()
    : tos_(NewAddressList()), ccs_(NewAddressList()), bccs_(NewAddressList()),
      body_(new TAdvStrings()) {
  // Clear works through the four lists, so they have to be created in the initializer list first.
  Clear();
}

TEmailTask::~TEmailTask() = default;

void TEmailTask::Clear() {
  inherited::Clear();
  SetEnabled(false);
  tos_->Clear();
  ccs_->Clear();
  bccs_->Clear();
  body_->Clear();
  Subject = "Vorlex Report";
}

void TEmailTask::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TEmailTask*>(source);
  // The contents are assigned into this task's own lists instead of sharing the references, so
  // each task keeps its own list objects.
  tos_->Assign(other->tos_.get());
  ccs_->Assign(other->ccs_.get());
  bccs_->Assign(other->bccs_.get());
  body_->Assign(other->body_.get());
  Subject = other->Subject;
  HtmlBody = other->HtmlBody;
}

void TEmailTask::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Tos").DefineObject(tos_);
  filer.Field("Ccs").DefineObject(ccs_);
  filer.Field("Bccs").DefineObject(bccs_);
  filer.Field("Subject").DefineString(Subject);
  filer.Field("Body").DefineObject(body_);
}

TPublishTask::TPublishTask()
    : display_(new TDisplayTask()), location_(new TLocationTask()), email_(new TEmailTask()) {
  Clear();
}

TPublishTask::~TPublishTask() = default;

void TPublishTask::Clear() {
  inherited::Clear();
  Format = 0;
  DocumentName.clear();
  Prefix = true;
  Executable = false;
  DynamicCharts = true;
  display_->Clear();
  location_->Clear();
  // TLocationTask::Clear does not set the enabled state itself, so it is switched off here. The
  // email task does this in its own Clear.
  location_->SetEnabled(false);
  email_->Clear();
}

void TPublishTask::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TPublishTask*>(source);
  Format = other->Format;
  DocumentName = other->DocumentName;
  Prefix = other->Prefix;
  Executable = other->Executable;
  DynamicCharts = other->DynamicCharts;
  ZipCompress = other->ZipCompress;
  display_->Assign(other->display_.get());
  location_->Assign(other->location_.get());
  email_->Assign(other->email_.get());
}

void TPublishTask::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  // The stored keys "Style" and "Document" differ from the field names Format and DocumentName;
  // renaming a key to match would break reading of stored tasks.
  filer.Field("Style").DefineEnumerated(Format);
  filer.Field("Document").DefineString(DocumentName);
  filer.Field("Prefix").DefineBoolean(Prefix);
  if (BooleanFollows(filer)) filer.Field("Executable").DefineBoolean(Executable);
  filer.Field("Display").DefineObject(display_);
  filer.Field("Location").DefineObject(location_);
  filer.Field("Email").DefineObject(email_);
  // The test sees the type of the next value, not its key, so these two booleans must keep this
  // order and ZipCompress cannot be stored without DynamicCharts.
  if (BooleanFollows(filer)) filer.Field("DynamicCharts").DefineBoolean(DynamicCharts);
  if (BooleanFollows(filer)) filer.Field("ZipCompress").DefineBoolean(ZipCompress);
}

namespace {

// Appends without clearing the target, which suits the newly made mail objects it is used on.
void AddEmailLines(TAdvStrings& to, const TAdvStrings& from) {
  for (int32_t i = 0; i < from.Count(); ++i) to.Add(from.GetString(i));
}

}  // namespace

void TEmailTask::SendSMTP(const std::string& server, int32_t port, const std::string& attachment,
                          const std::string& sender) {
  auto mail = MakeRef<TAdvMail>();
  mail->SetFrom(sender);
  AddEmailLines(mail->Recipients(), *tos_);
  AddEmailLines(mail->Cc(), *ccs_);
  AddEmailLines(mail->Bcc(), *bccs_);
  mail->SetSubject(Subject);
  AddEmailLines(mail->Body(), *body_);
  if (HtmlBody) mail->SetContentType("text/html");
  if (!attachment.empty()) mail->Attachments().Add(attachment);
  // Set before Connect, so that the check is in place for the waits on the server.
  if (StopCheck) mail->SetStopCheck(StopCheck);
  // Freeing the mail ends the connection, after a failure too.
  mail->Connect(server + ":" + std::to_string(port));
  mail->Send();
}

void TEmailTask::SendMAPI(const std::string& profile, const std::string& password,
                          const std::string& attachment, bool use_active_session) {
  auto mapi = MakeRef<TAdvMAPI>();
  // With the active session there is no logon, and profile and password go unused.
  if (!use_active_session) {
    mapi->SetProfile(profile);
    mapi->SetPassword(password);
    mapi->Logon();
  }
  AddEmailLines(mapi->To(), *tos_);
  AddEmailLines(mapi->Cc(), *ccs_);
  AddEmailLines(mapi->Bcc(), *bccs_);
  mapi->SetSubject(Subject);
  AddEmailLines(mapi->Body(), *body_);
  if (!attachment.empty()) mapi->Attachments().Add(attachment);
  // A mail client that is missing, or a user who cancels the message, sends
  // nothing: that is no success.
  if (!mapi->Send()) Error("SendMAPI", "The mail client did not send the message.");
}

std::string TPublishTask::GetDatePrefix() const { return FormatDateTime("yyyy-mm-dd", DateNow()); }

std::string TPublishTask::GetFileName() const {
  // The prefix is 10 characters and a blank, so "Sales" gives a name of 16 characters. The date is
  // read on each call, so a name asked for again after midnight differs; keep the first result
  // where the same file is meant.
  std::string name = Prefix ? GetDatePrefix() + " " : std::string();
  name += ExpandDatePatterns(DocumentName);
  return name;
}

const TAdvClassInfo& TPublishTask::DocumentClass() const { return DocumentClassOf(Format); }
