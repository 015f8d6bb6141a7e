#include "app/content/MIMEs.h"

#include <exception>

#include "app/content/ContentFiles.h"
#include "app/content/Mails.h"
#include "foundation/collections/AdvStringMatches.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvEncodings.h"

namespace {

enum TMIMEField : int32_t {
  kMIMEContentType,
  kMIMETransferEncoding,
  kMIMEContentID,
  kMIMEDescription,
  kMIMEDisposition,
  kMIMEVersion,
};

// Printable characters but the blank and the specials of RFC 2045, and
// characters 128-255.
const TCharSet& MIMETokenChars() {
  static const TCharSet set = [] {
    const TCharSet specials("()<>@,;:\\\"/[]?=");
    TCharSet chars;
    for (int c = 33; c < 256; ++c) {
      if (c != 127 && !specials.Contains(static_cast<char>(c))) chars.Include(static_cast<char>(c));
    }
    return chars;
  }();
  return set;
}

const TCharSet& MIMEDigits() {
  static const TCharSet set = TCharSet().IncludeRange('0', '9');
  return set;
}

bool IsMIMEType(const std::string& type, std::string_view name) {
  return AsciiEqualsIgnoreCase(type, name);
}

std::string LowerMailName(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

}  // namespace

const std::vector<std::string_view>& TMIME::HeaderFields() {
  static const std::vector<std::string_view> names = {
      "Content-Type",        "Content-Transfer-Encoding", "Content-ID",
      "Content-Description", "Content-Disposition",       "MIME-Version"};
  return names;
}

const std::vector<std::string_view>& TMIME::ContentTypes() {
  static const std::vector<std::string_view> names = {
      "application", "text", "image", "audio", "video", "multipart", "message"};
  return names;
}

const std::vector<std::string_view>& TMIME::ContentSubtypes() {
  static const std::vector<std::string_view> names = {
      "application", "plain",    "jpeg",         "gif",     "wav",     "mixed",
      "alternative", "parallel", "digest",       "octet-stream",       "PostScript",
      "rfc822",      "partial",  "external-body", "html",   "delivery-status"};
  return names;
}

const std::vector<std::string_view>& TMIME::TransferEncodings() {
  static const std::vector<std::string_view> names = {
      "base64", "quoted-printable", "binary", "7bit", "8bit", "UUEncoding", "none"};
  return names;
}

const std::vector<std::string_view>& TMIME::ReceivedWords() {
  static const std::vector<std::string_view> names = {"from", "by", "via", "with", "id", "for"};
  return names;
}

const std::vector<std::string_view>& TMIME::Dispositions() {
  static const std::vector<std::string_view> names = {"attachment", "inline"};
  return names;
}

const std::vector<std::string_view>& TMIME::CharacterSets() {
  static const std::vector<std::string_view> names = {"iso-8859-1", "us-ascii", "windows-1252"};
  return names;
}

const std::vector<std::string_view>& TMIME::ParameterNames() {
  static const std::vector<std::string_view> names = {"boundary", "charset", "name", "filename"};
  return names;
}

TMIME::TMIME() : parts_(MakeRef<TMailParts>()), parameters_(MakeRef<TAdvStringMatch>()) {
  content_type_ = "text";
  content_subtype_ = "plain";
}

TMIME::~TMIME() = default;

void TMIME::Reset() {
  inherited::Reset();
  content_type_ = "text";
  content_subtype_ = "plain";
  version_.clear();
  transfer_encoding_.clear();
  disposition_.clear();
  description_.clear();
  parts_->Clear();
  parameters_->Clear();
  used_names_.clear();
}

void TMIME::DeleteFiles() { parts_->DeleteFiles(parts_->Folder()); }

void TMIME::Parse() { ParseEntity(kMessageEnd, *parts_, 0); }

bool TMIME::ParseField(std::string_view name) {
  const std::vector<std::string_view>& fields = HeaderFields();
  switch (IndexOfText(name, fields, static_cast<int32_t>(fields.size()) - 1)) {
    case kMIMEContentType:
      content_type_ = ConsumeMIMEToken();
      if (More() && Peek() == '/') {
        Next();
        content_subtype_ = ConsumeMIMEToken();
      }
      ParseParameters();
      return true;
    case kMIMETransferEncoding:
      transfer_encoding_ = ConsumeMIMEToken();
      return true;
    case kMIMEContentID:
      ConsumeUnstructured();
      return true;
    case kMIMEDescription:
      description_ = ConsumeLine();
      return true;
    case kMIMEDisposition:
      disposition_ = ConsumeMIMEToken();
      ParseParameters();
      return true;
    case kMIMEVersion:
      version_ = ConsumeWhile(MIMEDigits());
      Consume('.');
      version_ += "." + ConsumeWhile(MIMEDigits());
      return true;
    default:
      return inherited::ParseField(name);
  }
}

std::string TMIME::ConsumeMIMEToken() {
  ConsumeBlanks();
  std::string token = ConsumeWhile(MIMETokenChars());
  ConsumeBlanks();
  return token;
}

void TMIME::ConsumeFolding() {
  for (;;) {
    ConsumeBlanks();
    if (More() && Peek() == '(') {
      ConsumeNested('(', ')');
    } else if (AtContinuation()) {
      ConsumeLineEnd();
    } else {
      return;
    }
  }
}

void TMIME::ParseParameters() {
  ConsumeFolding();
  while (More() && Peek() == ';') {
    Next();
    ConsumeFolding();
    // A ';' that ends the field names nothing.
    if (AtLineEnd()) return;
    const std::string name = ConsumeWhile(MIMETokenChars());
    ConsumeFolding();
    Consume('=');
    ConsumeFolding();
    const std::string value =
        More() && Peek() == '"' ? ConsumeQuoted() : ConsumeWhile(MIMETokenChars());
    const int32_t index = parameters_->IndexByKey(name);
    if (index >= 0) {
      parameters_->SetValue(index, value);
    } else {
      parameters_->Add(name, value);
    }
    ConsumeFolding();
  }
}

void TMIME::ParseEntity(std::string_view end, TMailParts& into, int32_t depth) {
  if (depth > kMaxNesting) {
    Error("Parse", "Message parts are nested deeper than " + std::to_string(kMaxNesting) +
                       " levels");
  }
  content_type_ = "text";
  content_subtype_ = "plain";
  transfer_encoding_.clear();
  disposition_.clear();
  description_.clear();
  parameters_->Clear();
  ParseHeader();

  TRef<TMailParts> found = MakeRef<TMailParts>();
  const std::string subtype = content_subtype_;
  // The parts read stay listed (so their files are shown and deleted) when
  // the rest fails.
  auto hand_over = [&](bool alternative) {
    int32_t chosen = -1;
    if (alternative && found->Count() > 0) {
      chosen = 0;
      for (int32_t i = found->Count() - 1; i >= 0; --i) {
        if (found->GetPart(i)->Complete()) {
          chosen = i;
          break;
        }
      }
    }
    for (int32_t i = 0; i < found->Count(); ++i) {
      TMailPart* part = found->GetPart(i);
      if (chosen >= 0 && i != chosen) {
        RemoveContentFile(parts_->Folder(), part->Name());
        continue;
      }
      part->Link();
      into.Add(part);
    }
    found->Clear();
  };
  try {
    ParseBody(end, *found, depth);
  } catch (...) {
    hand_over(false);
    throw;
  }
  hand_over(AsciiEqualsIgnoreCase(subtype, "alternative"));
}

void TMIME::ParseBody(std::string_view end, TMailParts& found, int32_t depth) {
  if (IsMIMEType(content_type_, "multipart")) {
    ParseMultipart(found, depth);
  } else if (IsMIMEType(content_type_, "message")) {
    ParseEntity(end, found, depth + 1);
  } else {
    ReadPart(end, found);
  }
}

void TMIME::ParseMultipart(TMailParts& found, int32_t depth) {
  const int32_t index = parameters_->IndexByKey("boundary");
  const std::string boundary = index >= 0 ? parameters_->GetValue(index) : std::string();
  if (boundary.empty() || boundary.size() > kMaxBoundary) {
    Error("Parse", "Invalid multipart boundary '" + boundary.substr(0, kMaxBoundary + 1) + "'");
  }
  const std::string separator = "--" + boundary;
  const std::string end_marker = separator + "--";
  ConsumeUntilText(separator);
  Consume(separator);
  ConsumeLineEnd();
  // Every entity consumes at least its header's first line or line end.
  while (More() && !Matches(end_marker)) ParseEntity(separator, found, depth + 1);
  Consume(end_marker);
}

TRef<TMailPart> TMIME::NewPart() const {
  if (IsMIMEType(content_type_, "text")) {
    if (IsMIMEType(content_subtype_, "html")) return TRef<TMailPart>(new TMailHTML());
    return TRef<TMailPart>(new TMailText());
  }
  if (IsMIMEType(content_type_, "image")) return TRef<TMailPart>(new TMailImage());
  return TRef<TMailPart>(new TMailBinary());
}

bool TMIME::NameTaken(const std::string& name) const {
  return used_names_.count(LowerMailName(name)) > 0;
}

void TMIME::NamePart(TMailPart& part) {
  for (std::string_view parameter : {"name", "filename"}) {
    const int32_t index = parameters_->IndexByKey(parameter);
    if (index < 0 || parameters_->GetValue(index).empty()) continue;
    const std::string& value = parameters_->GetValue(index);
    part.SetCaption(value);
    const std::string safe = SafeContentFileName(value);
    if (!safe.empty() && !NameTaken(safe)) part.SetName(safe);
  }
}

void TMIME::ReadPart(std::string_view end, TMailParts& found) {
  TRef<TMailPart> part = NewPart();
  const std::string numbered = part->Name();
  NamePart(*part);
  part->SetType(content_type_);
  part->SetSubtype(content_subtype_);
  const std::vector<std::string_view>& types = ContentTypes();
  const int32_t type = IndexOfText(content_type_, types, static_cast<int32_t>(types.size()) - 1);
  part->SetAttachment(AsciiEqualsIgnoreCase(disposition_, "attachment") || type < 0 ||
                      IsMIMEType(content_type_, "application") ||
                      IsMIMEType(content_type_, "audio") || IsMIMEType(content_type_, "video"));
  const std::vector<std::string_view>& encodings = TransferEncodings();
  const int32_t last = static_cast<int32_t>(encodings.size()) - 1;
  const int32_t encoding = IndexOfText(transfer_encoding_, encodings, last);
  part->SetEncoding(encoding >= 0 ? encoding : last);

  part_file_made_ = false;
  try {
    const bool kept = DecodePart(*part, numbered, end);
    if (part->Name() != numbered) used_names_.insert(LowerMailName(part->Name()));
    if (!kept) return;
  } catch (...) {
    if (part_file_made_) RemoveContentFile(parts_->Folder(), part->Name());
    try {
      throw;
    } catch (const EAdvanced&) {
      return;  // the part is dropped; the parse goes on
    }
  }
  part->SetComplete(More() && Matches(end));
  found.Add(part.release());
}
