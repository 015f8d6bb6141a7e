/*
 * Checks what document writers share: the pending style, sections, display on the desktop, and the
 * adapter that passes work on to an inner writer. A recording writer stands at the end of the
 * chain and logs each operation with the style it took, so a test compares the whole log in order.
 * The adapter tests give the adapter an inner writer through SetDocument before they use its
 * operations. The colour helpers are tested apart, by value.
 */
#include "reports/documents/AdvDocuments.h"

#include <string>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "foundation/support/UiServices.h"
#include "foundation/volumes/WindowsVolumes.h"
#include "reports/documents/AdvColours.h"
#include "tests/reports/documents/DocumentTesting.h"

namespace {

using documents_testing::TTestChart;
using documents_testing::TTestTable;

// Writes down every operation it receives, with the style it took.
class TRecordingDocument : public TAdvDocument {
  ADV_CLASS(TRecordingDocument, TAdvDocument)

  void Open() override {
    Log("Open");
    // The base call keeps the Active state that the adapter test reads; without it the log would
    // be right but the writer never active.
    TAdvDocument::Open();
  }
  void Close() override {
    Log("Close");
    TAdvDocument::Close();
  }
  void Flush() override { Log("Flush"); }
  void Discard() override { Log("Discard"); }
  bool Display() override {
    Log("Display");
    return true;
  }
  void Paragraph(std::string_view text) override {
    // Taking the style clears it, so the next entry shows an empty one unless a new style is set.
    Log("Paragraph " + std::string(text) + " /" + TakeStyle());
  }
  void Text(std::string_view text) override {
    Log("Text " + std::string(text) + " /" + TakeStyle());
  }
  void Table(TAdvTable&) override { Log("Table"); }
  void Chart(TAdvChart&) override { Log("Chart"); }
  void Image(const std::string& file) override { Log("Image " + file); }
  void ImageWith(const std::string& file, std::string_view attributes) override {
    // Reads the style without taking it, so it remains for the operation that follows.
    Log("ImageWith " + file + " " + std::string(attributes) + " /" + PendingStyle());
  }
  void Graphic(const QImage&) override { Log("Graphic"); }
  void Link(std::string_view text, std::string_view url, std::string_view anchor) override {
    Log("Link " + std::string(text) + " " + std::string(url) + " " + std::string(anchor));
  }
  void Anchor(std::string_view name) override { Log("Anchor " + std::string(name)); }
  void PageBreak() override { Log("PageBreak"); }
  void BeginSectionWith(std::string_view title, bool collapsible) override {
    Log("BeginSectionWith " + std::string(title) + (collapsible ? " collapsible" : " plain"));
  }
  void EndSection() override { Log("EndSection"); }

  // Public, so that tests can compare it whole: order and repeats count.
  std::vector<std::string> log_;

 private:
  void Log(std::string entry) { log_.push_back(std::move(entry)); }
};

TEST(DocumentInterface, PendingStyleIsTakenOnce) {
  auto document = MakeRef<TRecordingDocument>();
  EXPECT_EQ(&document->Style("Title"), document.get());
  EXPECT_EQ(document->TakeStyle(), "Title");
  EXPECT_EQ(document->TakeStyle(), "");

  // An operation that takes no style leaves it for the next one that does.
  document->Style("Description").Table(*TTestTable::Make({{"A"}}, {}));
  // The style set before the table is still pending here, as the table took none, and it survives
  // this call for the first paragraph.
  document->ImageWith("x.png", "");
  document->Paragraph("first");
  document->Paragraph("second");
  EXPECT_EQ(document->log_,
            (std::vector<std::string>{"Table", "ImageWith x.png  /Description",
                                      "Paragraph first /Description", "Paragraph second /"}));
}

TEST(DocumentInterface, BeginSectionIsBeginSectionWithoutCollapsing) {
  auto document = MakeRef<TRecordingDocument>();
  auto adapter = MakeRef<TAdvDocumentAdapter>();
  adapter->SetDocument(document.get());
  // Called once on the writer and once through the adapter; both must arrive as BeginSectionWith
  // with collapsing off.
  document->BeginSection("A");
  adapter->BeginSection("B");
  EXPECT_EQ(document->log_,
            (std::vector<std::string>{"BeginSectionWith A plain", "BeginSectionWith B plain"}));
}

// Desktop services that record what they are asked to open.
class TOpeningServices : public TUiServices {
 public:
  // The services a document does not need answer with nothing; OpenDocument alone keeps a record
  // and reports success.
  TModalResult MessageBox(const std::string&, TMsgDlgType, TMsgDlgButtons, int32_t) override {
    return TModalResult::None;
  }
  std::string BrowseForFolder(TWindowHandle, const TFolderRequest&) override { return {}; }
  bool OpenDocument(const std::string& document) override {
    opened_.push_back(document);
    return true;
  }
  void SetAcceptDroppedFiles(TWindowHandle, bool) override {}
  int32_t DroppedFileCount(TDropHandle) override { return 0; }
  std::string DroppedFile(TDropHandle, int32_t) override { return {}; }
  void FinishDrop(TDropHandle) override {}
  void Idle() override {}
  bool ScreenSize(int32_t&, int32_t&) override { return false; }

  std::vector<std::string> opened_;
};

TEST(DocumentInterface, DisplayOpensTheFileOnTheDesktop) {
  auto document = MakeRef<TAdvDocument>();
  document->SetFileName("/reports/Sales.txt");
  EXPECT_FALSE(document->Display());  // nothing opens without a desktop
  TOpeningServices services;
  // The previous services are kept so that they can be put back. The object here is local, and
  // leaving it registered would give later tests a dangling pointer.
  TUiServices* previous = SetUiServices(&services);
  EXPECT_TRUE(document->Display());
  SetUiServices(previous);
  EXPECT_EQ(services.opened_, std::vector<std::string>{"/reports/Sales.txt"});
}

TEST(DocumentAdapter, CopiesItsFieldsIntoANewInnerWriterAndForwardsLaterSetters) {
  // The two volumes are never opened; the test compares only which object each writer holds.
  auto folder = TWindowsVolume::CreateNamed("/tmp/");
  auto other = TWindowsVolume::CreateNamed("/var/tmp/");
  auto adapter = MakeRef<TAdvDocumentAdapter>();
  adapter->SetFileName("Sales.html");
  adapter->SetTitle("Sales");
  adapter->SetStyleSheet("/styles/Report.css");
  adapter->SetVolume(folder.get());
  // The qualified name goes round the adapter's own override, which throws while there is no inner
  // writer.
  adapter->TAdvDocument::Style("Title");  // the adapter's own field

  auto inner = MakeRef<TRecordingDocument>();
  // From here on the inner writer has all five values set above, the pending style included.
  adapter->SetDocument(inner.get());
  EXPECT_EQ(inner->FileName(), "Sales.html");
  EXPECT_EQ(inner->Title(), "Sales");
  EXPECT_EQ(inner->StyleSheet(), "/styles/Report.css");
  EXPECT_EQ(inner->PendingStyle(), "Title");
  EXPECT_EQ(inner->Volume(), folder.get());

  adapter->SetTitle("Revenue");
  adapter->SetVolume(other.get());
  // A later setter changes both sides: the adapter keeps its own copy as well as forwarding.
  EXPECT_EQ(adapter->Title(), "Revenue");
  EXPECT_EQ(inner->Title(), "Revenue");
  EXPECT_EQ(inner->Volume(), other.get());
}

TEST(DocumentAdapter, ForwardsEveryOperation) {
  auto inner = MakeRef<TRecordingDocument>();
  auto adapter = MakeRef<TAdvDocumentAdapter>();
  adapter->SetDocument(inner.get());
  auto table = TTestTable::Make({{"A"}}, {});
  auto chart = MakeRef<TTestChart>();

  adapter->Open();
  EXPECT_TRUE(adapter->Active());
  EXPECT_TRUE(inner->Active());
  EXPECT_EQ(&adapter->Style("Subtitle"), adapter.get());
  // The style is held by the inner writer, and TakeStyle on the adapter takes it from there. It
  // has to be empty again before the next Style call for the log to prove anything.
  EXPECT_EQ(inner->PendingStyle(), "Subtitle");
  EXPECT_EQ(adapter->TakeStyle(), "Subtitle");
  adapter->Style("Title").Paragraph("p");
  adapter->Text("t");
  adapter->Table(*table);
  adapter->Chart(*chart);
  adapter->Image("i.png");
  adapter->ImageWith("j.png", "id=\"x\"");
  adapter->Graphic(QImage());
  adapter->Link("text", "url", "anchor");
  adapter->Anchor("a");
  adapter->PageBreak();
  adapter->BeginSectionWith("S", true);
  adapter->EndSection();
  adapter->Flush();
  adapter->Close();
  EXPECT_TRUE(adapter->Display());
  adapter->Discard();
  // Both sides must agree on the state after Close and Discard, as they did after Open.
  EXPECT_FALSE(adapter->Active());
  EXPECT_FALSE(inner->Active());
  // Style has no entry of its own; it shows only in the paragraph that took it, and the text after
  // that has none.
  EXPECT_EQ(
      inner->log_,
      (std::vector<std::string>{
          "Open", "Paragraph p /Title", "Text t /", "Table", "Chart", "Image i.png",
          "ImageWith j.png id=\"x\" /", "Graphic", "Link text url anchor", "Anchor a", "PageBreak",
          "BeginSectionWith S collapsible", "EndSection", "Flush", "Close", "Display", "Discard"}));
}

TEST(DocumentAdapter, WithoutAnInnerWriterOnlySettersOpenAndCloseWork) {
  auto adapter = MakeRef<TAdvDocumentAdapter>();
  adapter->SetTitle("T");
  adapter->Open();
  adapter->Close();
  // Opening and closing pass quietly without an inner writer, but an operation with content, or a
  // style, has nowhere to go and throws.
  EXPECT_THROW(adapter->Paragraph("p"), EAdvanced);
  EXPECT_THROW(adapter->Style("Title"), EAdvanced);
}

TEST(ColourHelpers, LuminanceFollowsTheShellsIntegerHLS) {
  struct Case {
    uint32_t colour;
    int32_t hue, luminance, saturation;
  };
  // Values of the 0..240 scale; greys keep the hue 160.
  const Case cases[] = {
      {0x000000, 160, 0, 0},    {0xFFFFFF, 160, 240, 0},  {0x808080, 160, 120, 0},
      {0x0000FF, 0, 120, 240},  {0x00FF00, 80, 120, 240}, {0xFF0000, 160, 120, 240},
      {0x00FFFF, 40, 120, 240}, {0x336699, 20, 96, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    // Starting from -1, outside the scale, proves that each result is written.
    int32_t hue = -1, luminance = -1, saturation = -1;
    // Red is the low byte, so 0x336699 has red 153, green 102 and blue 51. Largest plus smallest
    // is 204 of 510, which gives a luminance of 96; the spread of 102 is half of 204, a saturation
    // of 120; the hue of 30 degrees is 20 on a circle of 240.
    ColorRGBToHLS(c.colour, hue, luminance, saturation);
    EXPECT_EQ(hue, c.hue);
    EXPECT_EQ(luminance, c.luminance);
    EXPECT_EQ(saturation, c.saturation);
  }
  EXPECT_EQ(ColorWithLuminance(0x0000FF, 240), 0xFFFFFFu);
  EXPECT_EQ(ColorWithLuminance(0x0000FF, 0), 0x000000u);
  // Luminance 180 is halfway between the pure colour at 120 and white at 240, so green and blue
  // rise to 0x80 while red stays full.
  EXPECT_EQ(ColorWithLuminance(0x0000FF, 180), 0x8080FFu);
  // For a grey, 60 of 240 is 63.75 of 255, cut to 63, or 0x3F.
  EXPECT_EQ(ColorWithLuminance(0x808080, 60), 0x3F3F3Fu);
  EXPECT_EQ(ColorWithLuminance(0xFF0000FF, 120), 0x0000FFu);  // the flag byte goes
}

TEST(ColourHelpers, ScaleMultipliesEveryByteAndCaps) {
  // The high byte is scaled like the other three, and fractions are cut: 127.5 becomes 0x7F.
  EXPECT_EQ(ColorScale(0xFFFFFFFF, 0.5), 0x7F7F7F7Fu);
  // Doubling takes 0x80 and 0x81 past a byte, so both stop at 0xFF instead of spilling into the
  // next one; 0x7F becomes 0xFE.
  EXPECT_EQ(ColorScale(0x80817F01, 2), 0xFFFFFE02u);
  EXPECT_EQ(ColorScale(0x02FF0000, 0.5), 0x017F0000u);
  EXPECT_EQ(ColorScale(0x00123456, 0), 0u);
}

}  // namespace
