/*
 * Opens one document of a report container by its address, hands it out block by block, and
 * resolves and compares addresses as plain text. Start splits the address, opens the container
 * read-only and then the document, and tells the sink its size; each Read then moves one block
 * through ReadStep, until the block that reaches the size closes the document. document_open_ ties
 * these together: Start sets it, CloseDocument clears it, and Read answers False while it is
 * unset. The container itself stays open behind a finished document until a later Start or the
 * destructor closes it.
 */
#include "viewer/VorlexReportProtocols.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/volumes/ReportViewers.h"
#include "foundation/volumes/VXRVolumes.h"
#include "platform/Files.h"

namespace {

// The address without everything up to and including its first ':' (the
// whole address when it has none).
std::string_view VorlexAddressRest(std::string_view url) {
  const std::size_t colon = url.find(':');
  return colon == std::string_view::npos ? url : url.substr(colon + 1);
}

// Whether a link names a scheme of its own: a ':' after its first character.
bool VorlexLinkHasScheme(std::string_view relative) {
  const std::size_t colon = relative.find(':');
  return colon != std::string_view::npos && colon > 0;
}

// Links resolve inside the container: only the part after '|' changes, and the container's path is
// carried over still encoded. With the base document "sub/a.html", the link "b.png" is appended to
// the folder "sub/" and gives "sub/b.png".
std::string CombineVorlexLink(std::string_view base, std::string_view relative) {
  const std::string_view rest = VorlexAddressRest(base);
  // An empty link is the base document itself, with its scheme.
  if (relative.empty()) return std::string(kReportViewerScheme) + std::string(rest);
  // A fragment points into the base document itself, so it is appended without going through the
  // folder step, which would drop the document's name.
  if (relative.front() == '#')
    return std::string(kReportViewerScheme) + std::string(rest) + std::string(relative);
  const std::size_t bar = rest.find('|');
  // A base without '|' stands for the start page, so the link becomes the document's name:
  // "vorlex:/r.vxr" with "a.html" gives "vorlex:/r.vxr|a.html".
  if (bar == std::string_view::npos) return std::string(base) + "|" + std::string(relative);
  const std::string document = PathNormalise(rest.substr(bar + 1), '/');
  const std::string path = PathNormalise(PathFolder(document, '/') + std::string(relative), '/');
  return std::string(kReportViewerScheme) + std::string(rest.substr(0, bar)) + "|" + path;
}

}  // namespace

TVorlexReportUrl SplitVorlexReportUrl(std::string_view url) {
  const std::string_view rest = VorlexAddressRest(url);
  // The split comes before decoding, so an encoded '|' in the container's path is not taken for
  // the separator: "vorlex:/a%7Cb.vxr|x.html" gives the container "/a|b.vxr" and the document
  // "x.html".
  const std::size_t bar = rest.find('|');
  if (bar == std::string_view::npos) return {DecodeURL(rest), std::string()};
  return {DecodeURL(rest.substr(0, bar)), DecodeURL(rest.substr(bar + 1))};
}

TVorlexReportProtocol::TVorlexReportProtocol() = default;

TVorlexReportProtocol::~TVorlexReportProtocol() {
  // The document's handle belongs to the volume and is closed first. No exception may leave a
  // destructor, as that would end the program.
  try {
    CloseDocument();
    if (volume_) volume_->Close();
  } catch (const std::exception&) {
    // A container read-only here has nothing to write back.
  }
}

void TVorlexReportProtocol::CloseDocument() {
  if (!document_open_) return;
  // Cleared before the close, so that a close that throws is not tried again by the next Start or
  // by the destructor.
  document_open_ = false;
  volume_->CloseFile(handle_);
}

TVorlexResult TVorlexReportProtocol::Start(std::string_view url, TVorlexReportSink& sink) {
  const TVorlexReportUrl parts = SplitVorlexReportUrl(url);
  // This test comes before anything is closed: when the container is missing, a document opened
  // earlier stays open and can be read on.
  if (parts.container.empty() || !platform::FileIsPresent(parts.container))
    return TVorlexResult::NotFound;
  try {
    // One object may be started repeatedly; the earlier document and container are let go before
    // volume_ is replaced.
    CloseDocument();
    if (volume_) volume_->Close();
    volume_ = TTalladorVolume::CreateNamed(parts.container);
    volume_->SetMode(kAfsModeRead);
    volume_->Open();
    delivered_ = 0;
    document_name_ = parts.document.empty() ? volume_->Index() : parts.document;
    // A container may name no start page, and then an address without a document ends here too.
    // The volume stays open, but Read finds no open document.
    if (document_name_.empty() || !volume_->Exists(document_name_)) return TVorlexResult::NotFound;
    handle_ = volume_->OpenFile(document_name_, kAfsModeRead, kAfsShareRead);
    document_open_ = true;
    size_ = volume_->GetFileSize(handle_);
    sink_ = &sink;
    sink.ReportData(TVorlexReportSink::DataKind::First, 0, size_);
    return TVorlexResult::Ok;
  } catch (const std::exception&) {
    return TVorlexResult::NotFound;
  }
}

// Expects 0 <= count <= size_ - delivered_, which Read ensures. The final block is reported twice:
// for 10 bytes read as 8 and 2, the sink gets Intermediate 8, Intermediate 10, Last 10 and then
// the result Ok.
void TVorlexReportProtocol::ReadStep(void* buffer, std::size_t count) {
  volume_->Read(handle_, buffer, static_cast<int32_t>(count));
  delivered_ += static_cast<int64_t>(count);
  sink_->ReportData(TVorlexReportSink::DataKind::Intermediate, delivered_, size_);
  if (delivered_ < size_) return;
  sink_->ReportData(TVorlexReportSink::DataKind::Last, delivered_, size_);
  sink_->ReportResult(TVorlexResult::Ok, std::string());
  CloseDocument();
}

TVorlexResult TVorlexReportProtocol::Read(void* buffer, std::size_t size, std::size_t& read) {
  read = 0;
  if (!document_open_ || delivered_ >= size_) return TVorlexResult::False;
  // One volume read moves at most a signed 32-bit count.
  const std::size_t count = static_cast<std::size_t>(
      std::min<int64_t>({size_ - delivered_, static_cast<int64_t>(size), INT32_MAX}));
  try {
    ReadStep(buffer, count);
    // Set only after the whole step, so `read` stays 0 when the volume or the sink throws.
    read = count;
    return TVorlexResult::Ok;
  } catch (const std::exception&) {
    sink_->ReportResult(TVorlexResult::DownloadFailure, kVorlexReadFailureText);
    try {
      // Closing makes later calls answer False instead of reading on after a failure.
      CloseDocument();
    } catch (const std::exception&) {
      // The failure is reported already.
    }
    return TVorlexResult::DownloadFailure;
  }
}

TVorlexResult TVorlexReportProtocol::CombineUrl(std::string_view base, std::string_view relative,
                                                std::size_t buffer_size, std::string& combined,
                                                std::size_t& size) {
  combined = VorlexLinkHasScheme(relative) ? std::string(relative)
                                           : CombineVorlexLink(base, relative);
  // Both outputs are filled before the room is checked, so a caller told False knows what to
  // provide: 20 characters need a room of 21.
  size = combined.size() + 1;
  if (size > buffer_size) return TVorlexResult::False;
  if (combined.empty()) return TVorlexResult::DefaultAction;
  return TVorlexResult::Ok;
}

TVorlexResult TVorlexReportProtocol::CompareUrl(std::string_view first, std::string_view second) {
  // The addresses are compared as written, without decoding: a byte and its '%' form count as
  // different.
  return StringCompareInsensitive(first, second) == 0 ? TVorlexResult::Ok : TVorlexResult::False;
}
