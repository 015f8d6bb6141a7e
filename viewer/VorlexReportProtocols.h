#pragma once

// The "vorlex:" addresses of reports and the reading of one document of a
// report container through them.
//
//   address   := scheme ":" container [ "|" document ]
//   container := the container's path, '%' + two hex digits for any byte
//   document  := the document's name inside the container, encoded alike;
//                absent or empty: the container's start page
//
// Start drops everything up to and including the first ':' (whatever the
// scheme), splits at the first '|' and decodes each part. The report server
// (ReportServers.h) serves a container's documents through this class; the
// address rules are kept for the desktop's "vorlex:" links.
//
// Not locked: one document at a time, on one thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/objects/AdvObjects.h"
#include "foundation/volumes/AfsEntities.h"

class TVXRVolume;

// The results of the protocol's operations.
enum class TVorlexResult : uint8_t {
  Ok,               // done
  False,            // nothing (more) to read; not equal; buffer too small
  NotFound,         // the container or the document cannot be opened
  DownloadFailure,  // reading the document failed part-way
  DefaultAction,    // no combination of its own
};

inline constexpr char kVorlexReadFailureText[] = "Exception reading from source file";

// Told of the progress of one document, as the browser side needs it.
class TVorlexReportSink {
 public:
  enum class DataKind : uint8_t { First, Intermediate, Last };
  virtual ~TVorlexReportSink() = default;
  // `progress` bytes of `maximum` delivered.
  virtual void ReportData(DataKind kind, int64_t progress, int64_t maximum) = 0;
  // The end of the document: Ok, or DownloadFailure with its text.
  virtual void ReportResult(TVorlexResult result, const std::string& text) = 0;
};

// The two parts of an address (Start's rules above).
struct TVorlexReportUrl {
  std::string container;
  std::string document;
};
TVorlexReportUrl SplitVorlexReportUrl(std::string_view url);

class TVorlexReportProtocol {
 public:
  TVorlexReportProtocol();
  ~TVorlexReportProtocol();
  TVorlexReportProtocol(const TVorlexReportProtocol&) = delete;
  TVorlexReportProtocol& operator=(const TVorlexReportProtocol&) = delete;

  // Opens the document the address names (the start page for none) and
  // reports the first data with the document's size. NotFound when the
  // container is missing or cannot be opened or the document is not in it.
  // `sink` must outlive the reading of the document.
  TVorlexResult Start(std::string_view url, TVorlexReportSink& sink);
  // Reads at most `size` bytes into `buffer`; `read` is the count. False
  // without a document or when nothing is left. After the last bytes the last
  // data and the result Ok are reported and the document is closed. A failing
  // read reports DownloadFailure with kVorlexReadFailureText and answers
  // DownloadFailure.
  TVorlexResult Read(void* buffer, std::size_t size, std::size_t& read);

  // The open document's size and the bytes delivered of it.
  int64_t DocumentSize() const { return size_; }
  int64_t Delivered() const { return delivered_; }
  // The document Start opened (the start page's name for an empty one).
  const std::string& DocumentName() const { return document_name_; }

  // Resolves `relative` against the address `base`. `buffer_size` is the
  // room of the caller in characters, its terminator included; `size` is
  // set to the combination's length plus 1. False when that exceeds the
  // room, DefaultAction when the combination is empty, else Ok.
  static TVorlexResult CombineUrl(std::string_view base, std::string_view relative,
                                  std::size_t buffer_size, std::string& combined,
                                  std::size_t& size);
  // Ok when the two addresses are equal ignoring ASCII case, else False.
  static TVorlexResult CompareUrl(std::string_view first, std::string_view second);

 private:
  void CloseDocument();
  void ReadStep(void* buffer, std::size_t count);

  TRef<TVXRVolume> volume_;
  TAfsHandle handle_ = 0;
  bool document_open_ = false;
  std::string document_name_;
  TVorlexReportSink* sink_ = nullptr;
  int64_t size_ = 0;
  int64_t delivered_ = 0;
};
