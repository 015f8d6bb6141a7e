/*
 * Checks how addresses of the form scheme, container, bar, document are split, combined and
 * compared, and then how a protocol serves documents out of real containers. The serving tests
 * write a container into a temporary folder, call Start with its address and a recording sink, and
 * then call Read until it stops answering Ok. The sink turns each callback into a line of text, so
 * the order of progress and result events can be compared as one string. Failures are covered both
 * at Start and in the middle of a document.
 */
#include "viewer/VorlexReportProtocols.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/volumes/VXRVolumes.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/volumes/VolumesTesting.h"

namespace {

using support_testing::TTempFolder;

// Writes a report container with a start page, as the report writers do.
std::string WriteReportContainer(const TTempFolder& folder, const std::string& name,
                                 const std::vector<std::pair<std::string, std::string>>& files,
                                 const std::string& start) {
  const std::string path = folder / name;
  auto volume = TTalladorVolume::CreateNamed(path);
  volume->SetMode(kAfsModeCreate);
  volume->Open();
  // The start page is set by name before any entity is written. An empty name makes a container
  // without a start page, which the not-found test relies on.
  volume->SaveIndex(start);
  for (const auto& [entry, content] : files)
    volumes_testing::WriteWholeEntity(volume.get(), entry, content);
  volume->Close();
  return path;
}

// Records what the protocol reports, one line an event.
class RecordingVorlexSink : public TVorlexReportSink {
 public:
  void ReportData(DataKind kind, int64_t progress, int64_t maximum) override {
    const char* names[] = {"first", "intermediate", "last"};
    // The kind's numeric value indexes the names, so their order must match the enumeration's
    // values.
    events += std::string(names[static_cast<int>(kind)]) + " " + std::to_string(progress) + "/" +
              std::to_string(maximum) + "\n";
  }
  void ReportResult(TVorlexResult result, const std::string& text) override {
    // The result is written as its number, and an empty text still leaves the blank after it:
    // success reads "result 0 " with a trailing space.
    events += "result " + std::to_string(static_cast<int>(result)) + " " + text + "\n";
  }
  std::string events;
};

// The scheme ends at the first colon whatever it says, so "any:thing:/x.vxr" keeps "thing:/x.vxr"
// as its container. Without a colon the address starts directly with the container, and a second
// bar stays in the document's name.
TEST(VorlexReportProtocols, AddressesSplitAtTheFirstBarAndDecode) {
  const struct {
    const char* url;
    const char* container;
    const char* document;
  } cases[] = {
      {"vorlex:/r/week.vxr", "/r/week.vxr", ""},
      {"vorlex:/r/a%23b%25c.vxr|sub/p%20q.html", "/r/a#b%c.vxr", "sub/p q.html"},
      {"vorlex:/r/x.vxr|a|b", "/r/x.vxr", "a|b"},
      {"VORLEX:/r/x.vxr|", "/r/x.vxr", ""},
      {"any:thing:/x.vxr", "thing:/x.vxr", ""},
      {"/no/scheme.vxr|p.html", "/no/scheme.vxr", "p.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const TVorlexReportUrl parts = SplitVorlexReportUrl(c.url);
    EXPECT_EQ(parts.container, c.container);
    EXPECT_EQ(parts.document, c.document);
  }
}

TEST(VorlexReportProtocols, CombinesLinksInsideTheContainer) {
  const struct {
    const char* base;
    const char* relative;
    const char* combined;
  } cases[] = {
      {"vorlex:/r/x.vxr|sub/page1.html", "page2.html", "vorlex:/r/x.vxr|sub/page2.html"},
      {"vorlex:/r/x.vxr|sub/page1.html", "../img/a.jpg", "vorlex:/r/x.vxr|img/a.jpg"},
      {"vorlex:/r/x.vxr|sub\\page1.html", "./b.html", "vorlex:/r/x.vxr|sub/b.html"},
      {"vorlex:/r/x.vxr|sub/page1.html", "#top", "vorlex:/r/x.vxr|sub/page1.html#top"},
      {"vorlex:/r/x.vxr", "page2.html", "vorlex:/r/x.vxr|page2.html"},
      {"vorlex:/r/x.vxr|a.html", "http://example.org/", "http://example.org/"},
      {"vorlex:/r/x.vxr|a.html", ":odd", "vorlex:/r/x.vxr|:odd"},
      // An empty link stays on the base document.
      {"vorlex:/r/x.vxr|a.html", "", "vorlex:/r/x.vxr|a.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.relative);
    std::string combined;
    std::size_t size = 0;
    EXPECT_EQ(TVorlexReportProtocol::CombineUrl(c.base, c.relative, 1024, combined, size),
              TVorlexResult::Ok);
    EXPECT_EQ(combined, c.combined);
    // The size counts one character more than the text holds, as room for a terminator.
    EXPECT_EQ(size, combined.size() + 1);
  }
  // Too little room: False with the room needed.
  std::string combined;
  std::size_t size = 0;
  const std::string base = "vorlex:/reports/weekly/x.vxr|a.html";  // 35 characters
  EXPECT_EQ(TVorlexReportProtocol::CombineUrl(base, "#frag", 10, combined, size),
            TVorlexResult::False);
  // 35 characters of base and 5 of "#frag" make 40, and one more for the terminator gives 41.
  EXPECT_EQ(size, 41u);
}

TEST(VorlexReportProtocols, ComparesAddressesIgnoringCase) {
  EXPECT_EQ(TVorlexReportProtocol::CompareUrl("vorlex:/R/X.vxr", "VORLEX:/r/x.VXR"),
            TVorlexResult::Ok);
  EXPECT_EQ(TVorlexReportProtocol::CompareUrl("vorlex:/r/x.vxr", "vorlex:/r/y.vxr"),
            TVorlexResult::False);
}

// The start page for an address without a document; a named document in a
// folder of the container; a container name with '#' and '%' in it.
TEST(VorlexReportProtocols, ServesTheStartPageAndNamedDocuments) {
  TTempFolder temp;
  const std::string page(1500, 'p');
  const std::string path = WriteReportContainer(
      temp, "w#1 100%.vxr", {{"frame.html", "<frameset/>"}, {"sub/Page1.html", page}}, "frame.html");
  // The name in the address is escaped by hand: '#' as %23 and '%' as %25. The file on disk keeps
  // the plain characters, so Start has to decode the name to find it.
  const std::string address = "vorlex:" + temp.Path() + "w%231 100%25.vxr";
  ASSERT_TRUE(std::filesystem::exists(path));

  TVorlexReportProtocol protocol;
  RecordingVorlexSink sink;
  ASSERT_EQ(protocol.Start(address, sink), TVorlexResult::Ok);
  EXPECT_EQ(protocol.DocumentName(), "frame.html");
  // Smaller than the 11 bytes of the start page, so the document arrives in pieces of 8 and 3
  // bytes and the progress events show both steps.
  char buffer[8];
  std::size_t read = 0;
  std::string served;
  while (protocol.Read(buffer, sizeof buffer, read) == TVorlexResult::Ok) served.append(buffer, read);
  EXPECT_EQ(served, "<frameset/>");
  EXPECT_EQ(sink.events,
            "first 0/11\nintermediate 8/11\nintermediate 11/11\nlast 11/11\nresult 0 \n");
  // Reading past the end keeps answering False and sets the count to zero.
  EXPECT_EQ(protocol.Read(buffer, sizeof buffer, read), TVorlexResult::False);
  EXPECT_EQ(read, 0u);

  // The same protocol object is started again after a finished document. A fresh sink keeps the
  // events of the two runs apart.
  RecordingVorlexSink page_sink;
  ASSERT_EQ(protocol.Start(address + "|sub/Page1.html", page_sink), TVorlexResult::Ok);
  // Larger than the 1500 bytes of the page, so a single Read must return it whole.
  std::string big(4096, '\0');
  ASSERT_EQ(protocol.Read(big.data(), big.size(), read), TVorlexResult::Ok);
  EXPECT_EQ(big.substr(0, read), page);
}

TEST(VorlexReportProtocols, MissingContainersAndDocumentsAreNotFound) {
  TTempFolder temp;
  const std::string path = WriteReportContainer(temp, "r.vxr", {{"a.html", "a"}}, "a.html");
  const std::string without_start = WriteReportContainer(temp, "n.vxr", {{"a.html", "a"}}, "");
  temp.Write("junk.vxr", "not a container at all");
  // In order: no such file, no such document, a file that is no container, a folder, an empty
  // address, and a container whose start page is empty.
  for (const std::string& address :
       {"vorlex:" + temp.Path() + "gone.vxr", "vorlex:" + path + "|b.html",
        "vorlex:" + temp.Path() + "junk.vxr", "vorlex:" + temp.Path(), std::string("vorlex:"),
        "vorlex:" + without_start}) {
    SCOPED_TRACE(address);
    TVorlexReportProtocol protocol;
    RecordingVorlexSink sink;
    EXPECT_EQ(protocol.Start(address, sink), TVorlexResult::NotFound);
    // A failed Start tells its caller through the return value alone; the sink hears nothing, and
    // a later Read answers False.
    EXPECT_EQ(sink.events, "");
    char byte;
    std::size_t read = 0;
    EXPECT_EQ(protocol.Read(&byte, 1, read), TVorlexResult::False);
  }
}

// A container cut short after the document was opened: the read fails and
// the failure is reported with its fixed text.
TEST(VorlexReportProtocols, AFailedReadReportsTheDownloadFailure) {
  TTempFolder temp;
  const std::string path =
      WriteReportContainer(temp, "r.vxr", {{"big.html", std::string(20000, 'b')}}, "big.html");
  TVorlexReportProtocol protocol;
  RecordingVorlexSink sink;
  ASSERT_EQ(protocol.Start("vorlex:" + path, sink), TVorlexResult::Ok);
  // Cut after Start has succeeded, so that the failure falls in Read and not in opening the
  // container.
  std::filesystem::resize_file(path, 2048);
  std::string buffer(20000, '\0');
  std::size_t read = 0;
  EXPECT_EQ(protocol.Read(buffer.data(), buffer.size(), read), TVorlexResult::DownloadFailure);
  // The 3 is the number of DownloadFailure. The text is searched for rather than compared whole,
  // since progress events may stand before it.
  EXPECT_NE(sink.events.find(std::string("result 3 ") + kVorlexReadFailureText),
            std::string::npos)
      << sink.events;
  // The failure is answered once; reads after it answer False like those after a normal end.
  EXPECT_EQ(protocol.Read(buffer.data(), buffer.size(), read), TVorlexResult::False);
}

}  // namespace
