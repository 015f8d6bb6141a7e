#include "loader/StreamLoaders.h"

#include <algorithm>

#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/streams/AdvMemories.h"
#include "foundation/streams/AdvTextAdapters.h"
#include "loader/SyslogPriorities.h"
#include "model/inputs/StreamInputs.h"

namespace {

// The line end that ends at `end` in `raw`, as the reader of `encoding` saw
// it; empty for a line the data's end ended.
std::string_view LineEndBefore(std::string_view raw, int64_t end, int32_t encoding) {
  auto unit = [&](int64_t at) -> int32_t {  // the character ending at `at`
    if (encoding == TAdvTextAdapter::kEncodingSingleByte) {
      return at >= 1 ? static_cast<uint8_t>(raw[at - 1]) : -1;
    }
    if (at < 2) return -1;
    const auto first = static_cast<uint8_t>(raw[at - 2]);
    const auto second = static_cast<uint8_t>(raw[at - 1]);
    return encoding == TAdvTextAdapter::kEncodingUtf16BE ? first << 8 | second
                                                         : second << 8 | first;
  };
  const int32_t width = encoding == TAdvTextAdapter::kEncodingSingleByte ? 1 : 2;
  const int32_t last = unit(end);
  if (last == '\r') return "\r";
  if (last != '\n') return {};
  return unit(end - width) == '\r' ? "\r\n" : "\n";
}

// The head as the line reader hands its lines to a format: the reader's own
// decoding, with the line ends put back between the lines.
void DecodeHead(std::string_view raw, std::string& head) {
  head.clear();
  auto bytes = TAdvMemory::CreateCapacity(static_cast<int32_t>(raw.size()));
  if (!raw.empty()) bytes->Write(raw.data(), static_cast<int32_t>(raw.size()));
  bytes->SetPosition(0);
  auto reader = TAdvTextAdapter::CreateOn(bytes.get());
  reader->Reset();
  reader->SetTrimLeft(false);
  while (reader->More()) {
    head += reader->ReadLineView();
    head += LineEndBefore(raw, reader->GetPosition(), reader->Encoding());
  }
  // A cut UTF-16 head ends in half a character, which the reader answers
  // with U+FFFD: that is the cut, not the log.
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  if (reader->Encoding() != TAdvTextAdapter::kEncodingSingleByte && raw.size() % 2 == 1 &&
      head.ends_with(kReplacement))
    head.resize(head.size() - kReplacement.size());
}

// The head without the syslog priority in front of its lines, as the formats
// that pass over a priority read them; false (and `plain` untouched) when no
// line has one.
bool HeadWithoutPriorities(std::string_view head, std::string& plain) {
  bool found = false;
  std::size_t start = 0;
  while (start < head.size() && !found) {
    found = SyslogPrioritySize(head.substr(start)) > 0;
    const std::size_t end = head.find('\n', start);
    start = end == std::string_view::npos ? head.size() : end + 1;
  }
  if (!found) return false;
  plain.clear();
  for (start = 0; start < head.size();) {
    std::size_t end = head.find('\n', start);
    end = end == std::string_view::npos ? head.size() : end + 1;
    plain += WithoutSyslogPriority(head.substr(start, end - start));
    start = end;
  }
  return true;
}

}  // namespace

TStreamLoader::TStreamLoader()
    : hash_(MakeRef<TFormatHash>()), format_classes_(MakeRef<TStreamFormatClasses>()) {}

TStreamLoader::~TStreamLoader() = default;

void TStreamLoader::Reset() {
  inherited::Reset();
  hash_->Clear();
}

bool TStreamLoader::Accepts(const TAdvClassInfo& input_class) const {
  return input_class.IsClassByName(TStreamInput::ClassInfo());
}

TFormat* TStreamLoader::FormatFor(TInput& input) {
  if (!Accepts(input.ClassType())) return nullptr;
  auto* stream_input = AdvCast<TStreamInput>(&input);
  if (!stream_input) return nullptr;
  TFormatHashable& entry = hash_->ForceName(input.Name());
  if (!entry.Format()) entry.SetFormat(DetectFormat(*stream_input));
  TStreamFormat* format = entry.Format();
  if (!format) return nullptr;
  format->SetInput(stream_input);
  PrepareFormat(*format);
  return format;
}

TRef<TStreamFormat> TStreamLoader::DetectFormat(TStreamInput& input) {
  if (format_classes_->Count() == 0)
    Error("Format", "No formats are registered with this loader.");
  std::string_view head = ReadHead(input);
  head.remove_prefix(std::min(head.size(), head.find_first_not_of("\b\t\n\r ")));
  if (head.empty()) return nullptr;
  // A log a collector wrote with the priority in front is recognised as its
  // format reads it: most pass the priority over, a few read it.
  std::string plain;
  const bool has_priorities = HeadWithoutPriorities(head, plain);
  TAdvClass chosen = ChooseClass(head, has_priorities ? std::string_view(plain) : head);
  if (!chosen) return nullptr;
  return TRef<TStreamFormat>(static_cast<TStreamFormat*>(chosen->CreateInstance()));
}

TAdvClass TStreamLoader::ChooseClass(std::string_view head, std::string_view plain_head) const {
  const TStreamFormatClasses& classes = *format_classes_;
  if (!default_format_.empty()) {
    const int32_t index = classes.IndexByName(default_format_);
    if (index >= 0) return classes.GetClass(index);
  }
  if (classes.Count() == 1) return classes.GetClass(0);
  // The head as most formats read it first, then as written, for the few
  // whose own lines begin with a priority.
  for (const std::string_view text : {plain_head, head}) {
    for (int32_t i = 0; i < classes.Count(); ++i) {
      if (classes.Recognise(classes.GetClass(i), text)) return classes.GetClass(i);
    }
    if (plain_head.data() == head.data()) break;
  }
  return nullptr;
}

std::string_view TStreamLoader::ReadHead(TStreamInput& input) {
  char raw[kHeadSize];
  int32_t count = input.ReadHead(raw, kHeadSize - 1);
  // A read of more than one byte loses its last byte, as it always has: head
  // tests of every format were written against that text.
  if (count > 1) --count;
  DecodeHead(std::string_view(raw, static_cast<std::size_t>(std::max(count, 0))), head_);
  return head_;
}

void TStreamLoader::RegisterFormat(const TFormatClass& format_class) {
  // Recognition makes instances of the listed classes as stream formats.
  if (!format_class.info || !format_class.info->InheritsFrom(TStreamFormat::ClassInfo()))
    Error("RegisterFormat", "Not a stream format class");
  format_classes_->AddFormat(format_class);
  Factory().Register(format_class.info);
}

void TStreamLoader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* loader = static_cast<const TStreamLoader*>(source);
  hash_->Assign(loader->hash_.get());
  default_format_ = loader->default_format_;
}

void TStreamLoader::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Hash").DefineObject(hash_);
  if (!hash_) hash_ = MakeRef<TFormatHash>();  // a stored nil
  filer.Field("Default").DefineString(default_format_);
}
