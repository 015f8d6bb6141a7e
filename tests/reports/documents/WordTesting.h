#pragma once

// Fixtures of the word-processor writer tests: a compressor whose bytes do
// not depend on the JPEG library's version, the one script both the RTF and
// the Word XML golden come from, and what the LibreOffice tests share.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <QImage>

#include "foundation/support/AdvFolders.h"
#include "platform/PrivateFolders.h"
#include "platform/Processes.h"
#include "reports/documents/AdvImageCompressors.h"
#include "reports/documents/AdvWords.h"
#include "tests/TestData.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/reports/documents/DocumentTesting.h"

namespace word_testing {

// Writes "FF D8 FF", the picture's size and a closing "FF D9" in place of a
// JPEG; a null picture is refused as the real compressor refuses it.
class TStubCompressor : public TAdvImageCompressor {
  ADV_CLASS(TStubCompressor, TAdvImageCompressor)

  void Compress(const QImage& graphic) override {
    if (graphic.isNull()) Error("Compress", "Unable to store the picture");
    const std::string bytes = "\xFF\xD8\xFF stub " + std::to_string(graphic.width()) + "x" +
                              std::to_string(graphic.height()) + " {\\}\xFF\xD9";
    Buffer()->Reset();
    Buffer()->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  }
};

// Every operation and style the report side uses, sections four deep, tables
// with header and footer on and off, link cells of every kind, pictures and
// a chart, and texts that would break the files unescaped: markup, braces,
// backslashes, field switches, quotes, controls and characters past ASCII
// (two-byte, three-byte, past U+FFFF and a stray byte that is no UTF-8).
inline void WriteWordScript(TAdvDocument& document, const std::string& logo) {
  using documents_testing::TTestChart;
  using documents_testing::TTestTable;
  auto users = TTestTable::Make(
      {{"User", TAdvAlignment::Left, "Total", "40%"},
       {"Site", TAdvAlignment::Left, "{3}", "40%"},
       {"Hits", TAdvAlignment::Right,
        "1\xC2\xA0"
        "019",
        "20%"}},
      {{"alice", "www.example.com", "12"},
       {"bob & \"carol\"", "javascript://alert(1)", "7"},
       {"<b>d\xC3\xA9sir\xC3\xA9</b>", "https://example.org/a?b=1&c=\"2\" \\* x", "0"},
       {"\\field{x}", "http://h/\x01\x7F", "1000"}});
  auto ports = TTestTable::Make(
      {{"Site Port", TAdvAlignment::Center, "", "50%"}, {"URL", TAdvAlignment::Right, "", "50%"}},
      {{"80", "ftp://files.example.com/"}, {"443", "http://\"><script>x</script>"}});
  ports->Columns()->SetShowHeader(false);
  ports->Columns()->SetShowFooter(false);
  auto hidden = TTestTable::Make({{"Shown"}, {"Hidden"}, {"Also"}},
                                 {{"a\tb", "secret", "\xE2\x82\xAC"}, {"line\r\nbreak", "x", ""}});
  hidden->Columns()->GetColumn(1)->SetVisible(false);
  hidden->Columns()->SetShowFooter(false);
  auto empty = TTestTable::Make({{"Only", TAdvAlignment::Center, "none"}}, {});
  TRef<TTestChart> chart = MakeRef<TTestChart>();
  QImage graphic(20, 10, QImage::Format_RGB32);
  graphic.fill(Qt::red);

  document.SetTitle("Ventes & <Marketing> \"2024\" caf\xC3\xA9");
  document.Open();
  document.Style("Title").Paragraph("Sales & <Marketing> {\\b bold}");
  document.Style("Subtitle").Text("From 1 January\r\nto 31 January \xE2\x82\xAC");
  document.Text(
      "plain \"quoted\" 'text' \xF0\x9F\x98\x80 \x93"
      "cp1252\x94 \x01\x02");
  document.Style("Logo").Image(logo);
  document.PageBreak();
  document.Style("Heading").BeginSection("Users & Hosts");
  document.Style("Description").Paragraph("Who came, \"by hits\"");
  document.Style("Table").Table(*users);
  document.Style("Chart").Chart(*chart);
  document.Style("Heading").BeginSectionWith("Ports", true);
  document.Style("Overview").Table(*ports);
  document.Link("Example <site>", "http://www.example.com/a?b=1&c=2\" \\o", "top");
  document.Link("Back to top", "", "top\" x");
  document.Anchor("top");
  document.Style("Heading").BeginSectionWith("\"><script>alert(1)</script>", false);
  document.Table(*hidden);
  document.Style("Heading").BeginSectionWith("Fourth level {deep}", false);
  document.Table(*empty);
  document.Graphic(graphic);
  document.EndSection();
  document.EndSection();
  document.EndSection();
  document.Style("Heading").BeginSectionWith("Sessions", true);
  document.Style("RowOdd").Text("Inside the second section");
  document.Style("Logo").Image(logo);
  document.EndSection();
  document.EndSection();
  document.Style("Heading").BeginSectionWith("Protocols", true);
  document.Paragraph("Last words");
  document.EndSection();
  document.Close();
}

// The converter as the source tree ships it.
inline std::string SourceWordConverter() {
  return (TestDataFolder().parent_path() / "data/Styles" / TAdvWord::kConverterName).string();
}

// The template as the source tree ships it.
inline std::string SourceWordTemplate() {
  return (TestDataFolder().parent_path() / "data/Styles/Tallador.dot").string();
}

// One LibreOffice profile for every conversion of the test run: making one
// takes seconds.
inline const std::string& SharedOfficeProfile() {
  struct TSharedProfile {
    std::string path = platform::MakePrivateFolder(
        std::filesystem::temp_directory_path().string() + "/", "tallador-test-office-");
    ~TSharedProfile() { FolderDeleteAll(path); }
  };
  static const TSharedProfile profile;
  return profile.path;
}

// The template and converter of the styles folder, copied into `folder`.
inline void CopyWordStyles(const std::string& folder) {
  const auto styles = TestDataFolder().parent_path() / "data/Styles";
  for (const char* name : {"Tallador.dot", TAdvWord::kConverterName}) {
    std::filesystem::copy_file(styles / name, std::filesystem::path(folder) / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// What a test that needs LibreOffice does: it runs when the converter can;
// else CI, which installs LibreOffice, fails it, and elsewhere it is
// skipped. `reason` says why the converter cannot run.
enum class TLibreOfficeVerdict { Run, Skip, Fail };
inline TLibreOfficeVerdict LibreOfficeVerdict(std::string& reason) {
  if (TAdvWord::ConverterAvailable(SourceWordConverter(), reason)) return TLibreOfficeVerdict::Run;
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true" ? TLibreOfficeVerdict::Fail : TLibreOfficeVerdict::Skip;
}

// The text LibreOffice reads from the document `folder` + `name` (written
// to a "text" folder beside it).
inline std::string OfficeText(const std::string& folder, const std::string& name) {
  platform::ProcessStatus status;
  platform::RunProcess("soffice",
                       {"-env:UserInstallation=file://" + SharedOfficeProfile(), "--headless",
                        "--convert-to", "txt:Text", "--outdir", folder + "text", folder + name},
                       status);
  return support_testing::ReadWholeFile(folder + "text/" + name.substr(0, name.rfind('.')) +
                                        ".txt");
}

}  // namespace word_testing

// Skips a test that needs LibreOffice when it is not installed, saying what
// to install; under CI (CI=true) a missing LibreOffice fails instead.
#define WORD_TESTING_REQUIRE_LIBREOFFICE()                                                  \
  do {                                                                                      \
    std::string reason;                                                                     \
    switch (word_testing::LibreOfficeVerdict(reason)) {                                     \
      case word_testing::TLibreOfficeVerdict::Fail:                                         \
        FAIL() << "LibreOffice is needed: " << reason;                                      \
      case word_testing::TLibreOfficeVerdict::Skip:                                         \
        GTEST_SKIP() << "needs libreoffice-writer-nogui and python3-uno: " << reason;       \
      case word_testing::TLibreOfficeVerdict::Run:                                          \
        break;                                                                              \
    }                                                                                       \
  } while (false)
