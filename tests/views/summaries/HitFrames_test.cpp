// The individual hits frame over a storage with captured content, the
// report module writing the content as the program does: the rows and
// their marks, the content pane, the popup, saving, profiles, and the
// "Fields" dialog.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/content/ContentActions.h"
#include "app/modules/BrowseModules.h"
#include "controls/LifeCycles.h"
#include "controls/QelColumns.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/support/AdvRectangles.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/hits/TalladorHits.h"
#include "model/selection/Profiles.h"
#include "model/summaries/KeptHits.h"
#include "reports/tasks/ReportModules.h"
#include "tests/app/content/MailTesting.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/reports/engines/EngineTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/summaries/RecordingBrowses.h"
#include "views/summaries/ContentBrowsers.h"
#include "views/summaries/HitFieldsDialogs.h"
#include "views/summaries/HitFrames.h"
#include "views/summaries/QuickProfileDialogs.h"

namespace {

using mail_testing::ReadWhole;

// The content is stored under this day and the kept hits are dated within it, so a hit's day and
// offset lead to its content.
constexpr int32_t kHitsDay = 45000;

// Saving compares a file with this text byte for byte, so the CRLF line ends and the closing "."
// line belong to the expected result.
const std::string kHitsMail =
    "From: Ann Smith <ann@example.org>\r\n"
    "To: Bob Jones <bob@example.org>\r\n"
    "Subject: Quarterly figures\r\n"
    "Date: Mon, 14 Dec 2026 09:30:00 +0000\r\n"
    "Content-Type: text/plain\r\n"
    "\r\n"
    "Hello Bob,\r\n\r\nthe figures for the quarter are in the usual folder.\r\n\r\nAnn\r\n.\r\n";

// A picture a web hit captured.
std::string ChartPng() {
  QImage image(220, 90, QImage::Format_RGB32);
  image.fill(QColor(0xF4, 0xF4, 0xF0));
  QPainter painter(&image);
  const int heights[] = {30, 55, 42, 70, 62};
  // The bars stand on y = 85 and are 38 apart: the first starts at x = 20 with its top at 55, the
  // last at x = 172 and ends at 198, inside the width of 220.
  for (int i = 0; i < 5; ++i) {
    painter.fillRect(20 + i * 38, 85 - heights[i], 26, heights[i], QColor(0x2F, 0x6F, 0xBF));
  }
  // Painting is finished before the image is encoded below.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  // The conversion goes by the array's length, so zero bytes within the PNG survive.
  return bytes.toStdString();
}

// One row of the list. The match position counts from 0 through the site and on into the resource,
// and -1 means that no keyword matched. In these tests status 1 and 2 are flagged, 0 and 3 are
// not.
struct THitSpec {
  uint8_t protocol;
  uint8_t status;
  const char* source;
  const char* site;
  const char* resource;
  const char* query;
  int content;  // index into the captured contents, or -1
  int32_t match_position;
  uint32_t match_length;
};

// Builds the frame over six kept hits, two of which point at content in a real storage file. The
// storage is written first because AddHit needs its path and the offsets of the contents. The hits
// shown are made in memory; the one hit written to the storage is not among them.
class HitFramesTest : public engine_testing::EngineFixture {
 protected:
  HitFramesTest() {
    // The order matters: THitSpec::content is an index into this list, 0 for the picture and 1 for
    // the message.
    contents_ = {ChartPng(), kHitsMail};
    WriteContentStorage();
    const THitSpec specs[] = {
        {kProtocolHTTP, 0, "ann", "news.example", "/images/chart.png", "", 0, 0, 4},
        {kProtocolSMTP, 0, "ann@example.org", "bob@example.org", "Quarterly figures", "", 1, -1, 0},
        {kProtocolHTTP, 2, "bob", "shop.example", "/cart<1>", "", -1, 5, 9},
        {kProtocolHTTP, 1, "bob", "ads.example", "/banner.gif", "", -1, -1, 0},
        {kProtocolFTP, 3, "cy", "ftp.example", "/pub/file.zip", "", -1, -1, 0},
        {kProtocolHTTPS, 0, "cy", "secure.example", "/login", "user=a&b", -1, -1, 0},
    };
    for (const THitSpec& spec : specs) AddHit(spec);
    // The frame shows its content pane by this flag, not by looking at the single hits.
    kept_.SetHasContent(true);

    report_->SetStorages(storages_.get());
    report_->SetContentEngine(MakeRef<TContentEngine>());
    report_->SetMetrics(&settings_->Metrics());
    profiles_->AddInclude("News", "news");
    profiles_->AddInclude("Shopping", "shop");

    frame_ = CreateInitialised<TfmeHits>();
    frame_->SetSettings(settings_.get());
    frame_->SetMetrics(&settings_->Metrics());
    frame_->SetProfiles(profiles_.get());
    frame_->SetBrowse(browse_.get());
    // Previews and saved files both go through the report module. The lambda holds the fixture's
    // address, so the frame must not outlive the fixture.
    frame_->SetContentWriter([this](TTalladorHit& hit, const std::string& file, bool preview) {
      return report_->SaveContent(hit, file, preview);
    });
    frame_->SetHits(&kept_);
    frame_->resize(1000, 640);
    frame_->show();
    frame_->UpdateControls();
    // Puts the focus on row 0, the picture, so a test starts with that hit's preview already
    // written.
    frame_->FocusFirstRow();
  }
  // Drops scripts that a failed test left unused, so they cannot run in a dialog of the next test.
  ~HitFramesTest() override { ClearModalScripts(); }

  void WriteContentStorage() {
    TRef<TStorage> storage =
        WriteStorageWith("hits.Storage", [this](TStorage& s, THitStore& store, THit& hit) {
          // The data store works on the volume of the storage being written, so the contents land
          // in the same file as the hit.
          TRef<TDataStore> data = MakeRef<TDataStore>();
          data->SetStorage(&s);
          data->SetVolume(s.Volume());
          data->ForWriting();
          data->SelectDay(kHitsDay);
          for (const std::string& content : contents_) {
            TRef<TAdvMemory> bytes =
                TAdvMemory::CreateCapacity(static_cast<int32_t>(content.size()) + 1);
            bytes->Write(content.data(), static_cast<int32_t>(content.size()));
            // Writing left the position at the end; it goes back to the start before the content
            // is stored.
            bytes->SetPosition(0);
            // The offsets are collected in the order of contents_, so one index serves both lists.
            offsets_.push_back(data->WriteContent(*bytes));
          }
          data->Close();
          // Gives the storage one ordinary hit on the same day as the contents.
          storage_testing::FillHit(hit, 1);
          hit.SetDateTime(kHitsDay + 0.5);
          store.SelectDay(kHitsDay);
          store.WriteHit(hit);
        });
    storage_path_ = storage->Path();
    // The report module reads captured content through this open list, which is why clearing it
    // makes a decode fail.
    storages_->Open(storage_path_);
  }

  void AddHit(const THitSpec& spec) {
    TRef<TTalladorHit> hit = MakeRef<TTalladorHit>();
    hit->Clear();
    hit->SetProtocol(spec.protocol);
    hit->SetStatus(spec.status);
    hit->SetSource(spec.source);
    hit->SetDestination(spec.site);
    hit->SetResource(spec.resource);
    hit->SetQuery(spec.query);
    // Count() is read before the hit is added, so the first hit is at 0.4 of the day, 09:36, and
    // each later one a minute after it, up to 09:41 for the sixth. The byte counts run from 1000
    // to 6000 in the same way.
    hit->SetDateTime(kHitsDay + 0.4 + kept_.Count() / 1440.0);
    hit->SetBytesIn(1000 * (kept_.Count() + 1));
    hit->SetMatchPosition(spec.match_position);
    hit->SetMatchLength(spec.match_length);
    // An index of -1 leaves offset and path unset, which makes a hit without captured content.
    if (spec.content >= 0) {
      hit->SetContentOffset(offsets_[static_cast<std::size_t>(spec.content)]);
      hit->SetStoragePath(storage_path_);
    }
    kept_.Add(*hit);
  }

  TQelView& List() const { return *frame_->vewHits; }
  // The cell of the row under the column showing `field`.
  std::string Cell(int32_t row, int32_t field) const {
    // Columns stand in the order of the field list, so the field's place in that list is also the
    // index of its caption.
    const THitFields& fields = *frame_->View().Fields();
    for (int32_t column = 0; column < fields.Count(); ++column) {
      if (fields.GetField(column) == field) return List().GetItem(row).Captions()->GetString(column);
    }
    // A text that no row holds, so a missing column shows up plainly in a failed comparison.
    return "<no column>";
  }
  std::string Caption() const { return ToStdString(frame_->lblContent->text()); }
  void Focus(int32_t row) { List().SetItemIndex(row); }

  support_testing::TRecordingUiServices ui_;
  std::vector<std::string> contents_;
  std::vector<int64_t> offsets_;
  std::string storage_path_;
  TRef<TStorages> storages_ = MakeRef<TStorages>();
  TKeptHits kept_;
  TRef<TSettings> settings_ = MakeRef<TSettings>();
  TRef<TProfiles> profiles_ = MakeRef<TProfiles>();
  TRef<TReportModule> report_ = MakeRef<TReportModule>();
  TRef<TRecordingBrowse> browse_ = MakeRef<TRecordingBrowse>();
  // Declared last and therefore destroyed first, while the hits, settings, profiles and report
  // module it was given still exist.
  TLifePtr<TfmeHits> frame_;
};

TEST_F(HitFramesTest, RowsMarkFlaggedHitsAndTheProfileKeyword) {
  ASSERT_EQ(List().ItemCount(), 6);
  // Blocked and failed: red, with the flagged picture; cached: plain.
  EXPECT_EQ(List().GetItem(2).FontColor, clRed);
  // A flagged hit shows picture 11; for the others the picture's index is the protocol number.
  EXPECT_EQ(List().GetItem(2).Image, 11);
  EXPECT_EQ(List().GetItem(3).Image, 11);
  EXPECT_EQ(List().GetItem(4).FontColor, clWindowText);
  EXPECT_EQ(List().GetItem(4).Image, kProtocolFTP);
  EXPECT_EQ(List().GetItem(1).Image, kProtocolSMTP);
  // The keyword "news", and "example/c" spanning site and resource.
  EXPECT_EQ(Cell(0, 5), "<b>news</b>.example");
  // The match covers 9 characters from position 5. "shop.example" has 12, so 7 of them, "example",
  // fall in the site and the remaining 2, "/c", open the resource.
  EXPECT_EQ(Cell(2, 5), "shop.<b>example</b>");
  // The hit's own "<" and ">" are escaped while the added bold tags are not, so text from the
  // network cannot act as markup in the cell.
  EXPECT_EQ(Cell(2, 8), "<b>/c</b>art&lt;1&gt;");
  EXPECT_EQ(Cell(3, 8), "/banner.gif");
  // Columns by the default fields: footers with the totals.
  EXPECT_EQ(List().Columns()->GetColumn(0)->Footer, "Total: 6");
  EXPECT_FALSE(List().Columns()->GetColumn(0)->Visible);  // "Protocol" is not shown by default
  view_testing::SaveScreenshot(*frame_, "summaries", "hits-flagged", QSize(1000, 640));
}

// The columns show their headers and texts whole while the list has room;
// with less room than the texts ask for they share it without a sideways
// bar, each header whole; a width the user dragged stays through a refresh.
TEST_F(HitFramesTest, ColumnsFitTheirTextsWithinTheList) {
  // Lets the pending layout run, as the widths are measured right after.
  QApplication::processEvents();
  EXPECT_EQ(view_testing::SqueezedColumns(*frame_), std::vector<std::string>{});
  EXPECT_EQ(view_testing::CutCells(*frame_), std::vector<std::string>{});
  // The columns lie in the list's area (inside the theme's frame).
  const auto area = [this] { return RectWidth(List().Layout().Area()); };
  EXPECT_LE(List().TotalWidth(), area());
  view_testing::SaveScreenshot(*frame_, "summaries", "hits-columns", QSize(1000, 640));

  int32_t headers = 0;
  for (int32_t i = 0; i < List().Columns()->Count(); ++i) {
    // The width at which each visible header is still whole, the least the narrowed list may get.
    if (List().Columns()->GetColumn(i)->Visible) headers += List().HeaderWidth(i);
  }
  const int32_t needs = List().TotalWidth();
  // Leaves a real gap between the two widths, so the midpoint below lies at least 20 above the
  // headers and below what the texts ask for. With 500 and 800 the room would be 650.
  ASSERT_LT(headers + 40, needs);
  const int32_t room = (headers + needs) / 2;
  // The frame's width less the list's area is what surrounds the columns; adding it to the room
  // makes the area exactly that wide.
  frame_->resize(room + frame_->width() - area(), 640);
  QApplication::processEvents();
  EXPECT_EQ(area(), room);
  EXPECT_EQ(List().TotalWidth(), room);
  EXPECT_EQ(List().horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(view_testing::SqueezedColumns(*frame_), std::vector<std::string>{});
  view_testing::SaveScreenshot(*frame_, "summaries", "hits-columns-narrow", QSize());

  const int32_t site = 5;
  view_testing::DragColumnEdge(List(), site, 40);
  // The width is read after the drag instead of being computed, so the test asks only that the
  // refresh and the resize leave it alone.
  const int32_t dragged = List().Columns()->GetColumn(site)->Width;
  frame_->UpdateControls();
  frame_->resize(1000, 640);
  QApplication::processEvents();
  EXPECT_EQ(List().Columns()->GetColumn(site)->Width, dragged);
}

TEST_F(HitFramesTest, RowsAreSortedOnlyByAHeaderClick) {
  // The default fields: every field, in number order, so column 5 is the site.
  ASSERT_EQ(frame_->View().Fields()->GetField(5), 5);
  frame_->RefreshRows();
  frame_->UpdateControls();
  EXPECT_EQ(Cell(0, 5), "<b>news</b>.example");  // a refresh keeps the order
  // The first click sorts upwards and the second turns the order round. The sites run from
  // ads.example to shop.example, so these two take turns in row 0.
  frame_->ColumnClicked(5);
  EXPECT_EQ(List().Columns()->GetColumn(5)->Order, TQelSortOrder::Ascending);
  EXPECT_EQ(Cell(0, 5), "ads.example");
  frame_->ColumnClicked(5);
  EXPECT_EQ(List().Columns()->GetColumn(5)->Order, TQelSortOrder::Descending);
  EXPECT_EQ(Cell(0, 5), "shop.<b>example</b>");
  // A refresh must keep the chosen order as well as the mark in the header.
  frame_->UpdateControls();
  EXPECT_EQ(Cell(0, 5), "shop.<b>example</b>");
  EXPECT_EQ(List().Columns()->GetColumn(5)->Order, TQelSortOrder::Descending);
}

TEST_F(HitFramesTest, TheContentPaneShowsTheDecodedPageOfTheFocusedHit) {
  // The web object: its page, with the picture read from the preview folder.
  EXPECT_EQ(Caption(), "Decoded Web Content");
  EXPECT_TRUE(frame_->pnlContent->isVisible());
  EXPECT_TRUE(frame_->pnlBrowser->isVisible());
  ASSERT_FALSE(frame_->PreviewFile().empty());
  EXPECT_EQ(frame_->wbContent->Shown(), frame_->PreviewFile());
  const QString page = frame_->wbContent->toPlainText();
  EXPECT_TRUE(page.contains(QStringLiteral("chart.png"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("image/png"))) << page.toStdString();
  const std::string folder = ToStdString(frame_->PreviewFolder()->path());
  // Pictures are read from the preview folder alone. The storage file below does exist, so its
  // refusal is due to its place, and the web address is refused so that a captured page fetches
  // nothing from the network.
  EXPECT_FALSE(
      frame_->wbContent->loadResource(QTextDocument::ImageResource,
                                      QUrl::fromLocalFile(ToQString(folder + "/chart.png")))
          .toByteArray()
          .isEmpty());
  EXPECT_TRUE(frame_->wbContent->loadResource(QTextDocument::ImageResource,
                                              QUrl::fromLocalFile(ToQString(storage_path_)))
                  .isNull());
  EXPECT_TRUE(frame_->wbContent->loadResource(QTextDocument::ImageResource,
                                              QUrl(QStringLiteral("http://tracker.example/p.gif")))
                  .isNull());
  // A click on a link in captured content must not lead the pane away from the preview.
  EXPECT_FALSE(frame_->wbContent->openLinks());
  view_testing::SaveScreenshot(*frame_, "summaries", "hits-web-content", QSize(1000, 640));

  // The message: its parsed page.
  Focus(1);
  EXPECT_EQ(Caption(), "Decoded Mail Content");
  EXPECT_TRUE(frame_->wbContent->toPlainText().contains(QStringLiteral("Quarterly figures")));
  view_testing::SaveScreenshot(*frame_, "summaries", "hits-mail-content", QSize(1000, 640));

  // Raw: the message as captured, as text; the owner hears of each choice.
  int choices = 0;
  // The callback holds a reference to a local variable, so it is taken off again before the test
  // ends; the frame lives longer than the counter.
  frame_->OnContentChoice = [&choices] { ++choices; };
  frame_->btnConvert->click();
  EXPECT_EQ(choices, 1);
  EXPECT_FALSE(frame_->IsDecodeOn());
  EXPECT_EQ(Caption(), "Raw Mail Content");
  EXPECT_TRUE(frame_->wbContent->toPlainText().contains(QStringLiteral("Content-Type: text/plain")));
  // Decoding is switched on again, the second choice counted.
  frame_->btnConvert->click();

  // A hit without content: the pane stays, its browser goes.
  Focus(3);
  EXPECT_EQ(Caption(), "No Captured Content");
  EXPECT_TRUE(frame_->pnlContent->isVisible());
  EXPECT_FALSE(frame_->pnlBrowser->isVisible());
  EXPECT_EQ(frame_->wbContent->Shown(), "");

  // Hidden by its button; the setting follows.
  Focus(0);
  frame_->btnToggleContent->click();
  EXPECT_FALSE(settings_->ShowContent);
  EXPECT_FALSE(frame_->pnlBrowser->isVisible());
  EXPECT_TRUE(frame_->pnlContent->isVisible());
  frame_->btnToggleContent->click();
  EXPECT_TRUE(settings_->ShowContent);
  EXPECT_TRUE(frame_->pnlBrowser->isVisible());
  // Two clicks on btnConvert and two on btnToggleContent make four; moving the focus is not
  // counted as a choice.
  EXPECT_EQ(choices, 4);
  frame_->OnContentChoice = nullptr;

  // No hit with content: no pane, whatever the flag.
  kept_.SetHasContent(false);
  frame_->UpdateControls();
  EXPECT_FALSE(frame_->pnlContent->isVisible());
}

TEST_F(HitFramesTest, AFailedDecodeIsTold) {
  // A storage that is not open: the report module cannot read the content.
  storages_->Clear();
  // Row 0 was decoded while the storage was open, so the focus moves to the message, whose preview
  // has yet to be written.
  Focus(1);
  EXPECT_TRUE(frame_->InvalidDecode());
  EXPECT_EQ(Caption(), "Decoded Mail Content (Invalid Decode)");
}

TEST_F(HitFramesTest, PopupBrowsesOnlyWebAddressesAndSavesTheRawContent) {
  Focus(5);
  // The menu's texts and states are set when it is about to show, so the signal is sent by hand
  // without opening the menu. The same is done after each change of focus.
  emit frame_->pmHits->aboutToShow();
  // A single "&" in a menu text would mark a shortcut letter, so it is doubled here; the address
  // that is opened below keeps the single one.
  EXPECT_EQ(frame_->mnuBrowse->text().toStdString(),
            "Browse to: https://secure.example/login?user=a&&b");
  EXPECT_TRUE(frame_->mnuBrowse->isEnabled());
  EXPECT_FALSE(frame_->mnuSave->isEnabled());
  EXPECT_TRUE(frame_->mnuProfiles->isEnabled());
  frame_->mnuBrowse->trigger();
  List().OnDblClick(&List());  // a double click browses too
  EXPECT_EQ(browse_->opened, (std::vector<std::string>{"https://secure.example/login?user=a&b",
                                                       "https://secure.example/login?user=a&b"}));

  Focus(4);  // ftp: shown, never opened
  emit frame_->pmHits->aboutToShow();
  EXPECT_FALSE(frame_->mnuBrowse->isEnabled());
  EXPECT_FALSE(frame_->BrowseToFocused());
  EXPECT_EQ(browse_->opened.size(), 2u);

  Focus(1);
  emit frame_->pmHits->aboutToShow();
  EXPECT_TRUE(frame_->mnuSave->isEnabled());
  const std::string saved = folder_ / "saved.eml";
  // The script is queued before the trigger, because the dialog runs modally inside it and the
  // call returns after the dialog has closed.
  PushModalScript([&saved](QDialog& shown) {
    auto& dialog = static_cast<QFileDialog&>(shown);
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Mail (*.eml)")});
    dialog.selectFile(ToQString(saved));
    // QFileDialog declares accept() protected while QDialog has it public. The call is virtual, so
    // the file dialog's own version still runs.
    static_cast<QDialog&>(dialog).accept();
  });
  frame_->mnuSave->trigger();
  // Decoding is still on, yet the saved file is the message exactly as captured.
  EXPECT_EQ(ReadWhole(saved), kHitsMail);
}

TEST_F(HitFramesTest, AddToProfileSuggestsTheHitsTextsAndPublishesNothing) {
  // Counts the publications of profiles, which must stay at none here.
  TRecordingContext context;
  const TDateTime stamped = profiles_->Modified();
  Focus(2);
  PushModalScript([](QDialog& shown) {
    auto& dialog = static_cast<TdlgQuickProfile&>(shown);
    // The suggestions are the site, the resource and the two joined. The script types "cart"
    // instead, which shows that other text is taken too.
    ASSERT_EQ(dialog.cboKeywords->count(), 3);
    EXPECT_EQ(dialog.cboKeywords->itemText(0).toStdString(), "shop.example");
    EXPECT_EQ(dialog.cboKeywords->itemText(1).toStdString(), "/cart<1>");
    EXPECT_EQ(dialog.cboKeywords->itemText(2).toStdString(), "shop.example/cart<1>");
    EXPECT_EQ(dialog.cboProfiles->count(), 2);
    dialog.cboKeywords->setEditText(QStringLiteral("cart"));
    dialog.cboProfiles->setEditText(QStringLiteral("Shopping"));
    dialog.btnOk->click();
  });
  frame_->mnuProfiles->trigger();
  EXPECT_TRUE(profiles_->FindProfile("Shopping")->Includes().Exists("cart"));
  // The keyword is in the profile, but the time stamp has not moved.
  EXPECT_EQ(profiles_->Modified(), stamped);
  EXPECT_EQ(context.profile_publications, 0);

  PushModalScript([](QDialog& shown) {
    auto& dialog = static_cast<TdlgQuickProfile&>(shown);
    EXPECT_EQ(shown.windowTitle().toStdString(), "Quick Profile Exclusion");
    dialog.cboKeywords->setEditText(QStringLiteral("shop.example"));
    dialog.cboProfiles->setEditText(QStringLiteral("News"));
    dialog.btnOk->click();
  });
  // False asks for an exclusion; the menu entry above added an inclusion.
  EXPECT_TRUE(frame_->AddToProfile(false));
  EXPECT_TRUE(profiles_->FindProfile("News")->Excludes().Exists("shop.example"));
}

TEST_F(HitFramesTest, ControlsAreNamedAndReachedByTab) {
  EXPECT_EQ(view_testing::UnnamedControls(*frame_), std::vector<std::string>{});
  const std::vector<std::string> order = view_testing::TabOrder(*frame_->vewHits);
  // Checks that each of these can be reached from the list, not the order in which they come.
  for (const char* name : {"vewHits", "btnConvert", "btnToggleContent", "wbContent"}) {
    EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name;
  }
}

TEST(HitFieldsDialogs, TheWorkingCopyIsCompletedReorderedAndTakenOnOK) {
  // This test has no fixture, so it registers the classes itself before it creates the dialog.
  RegisterAllClasses();
  TRef<THitFields> fields = MakeRef<THitFields>();
  fields->Clear();
  // The second value says whether the field is shown: 8 and 5 are ticked, 1 is not.
  fields->Add(8, 1);
  fields->Add(5, 1);
  fields->Add(1, 0);
  auto dialog = CreateInitialised<TdlgHits>();
  dialog->SetFields(fields.get());
  PushModalScript([&fields](QDialog& shown) {
    auto& hits = static_cast<TdlgHits&>(shown);
    THitFields& copy = hits.WorkingCopy();
    // The dialog works on a copy filled up to the full count: 8, 5, 1, then the absent fields from
    // 0 on.
    ASSERT_EQ(copy.Count(), THitFields::kFieldCount);
    EXPECT_EQ(copy.GetField(0), 8);
    EXPECT_EQ(copy.GetField(3), 0);  // the missing fields follow, unticked
    EXPECT_FALSE(copy.GetShown(3));
    EXPECT_EQ(hits.vewFields->GetItem(0).Captions()->GetString(0), "Resource / Subject");
    EXPECT_EQ(hits.vewFields->GetItem(0).State, 1);
    // Client height: a row per field, the buttons and 4.
    EXPECT_EQ(hits.pnlClient->height(), THitFields::kFieldCount * hits.vewFields->RowHeight() + 4);
    EXPECT_EQ(view_testing::UnnamedControls(shown), std::vector<std::string>{});
    view_testing::SaveScreenshot(shown, "summaries", "hit-fields", QSize());

    // Unticking every shown field disables OK.
    hits.vewFields->OnStateClick(hits.vewFields, 0);
    // Field 5 in row 1 is still ticked, so OK stays enabled until the next click. That row is then
    // ticked again, while field 8 stays unticked.
    EXPECT_TRUE(hits.btnOk->isEnabled());
    hits.vewFields->OnStateClick(hits.vewFields, 1);
    EXPECT_FALSE(hits.btnOk->isEnabled());
    hits.vewFields->OnStateClick(hits.vewFields, 1);

    // Dragging: onto itself or off the list refused; down after, up before.
    EXPECT_FALSE(hits.vewFieldsDragOver(2, 2));
    EXPECT_FALSE(hits.vewFieldsDragOver(2, 17));
    EXPECT_FALSE(hits.vewFieldsDragOver(-1, 0));
    EXPECT_TRUE(hits.vewFieldsDragOver(0, 2));
    hits.vewFieldsDragDrop(0, 2);  // 8 5 1 -> 5 1 8
    EXPECT_EQ(copy.GetField(2), 8);
    hits.vewFieldsDragDrop(2, 0);  // back up: 8 5 1
    EXPECT_EQ(copy.GetField(0), 8);
    EXPECT_EQ(copy.GetField(1), 5);
    hits.vewFields->SetItemIndex(1);
    hits.vewFields->setFocus();
    // Ctrl+Down moves the selected row, field 5, one place down, and the selection goes with it.
    QTest::keyClick(hits.vewFields, Qt::Key_Down, Qt::ControlModifier);  // 8 1 5
    EXPECT_EQ(copy.GetField(2), 5);
    EXPECT_EQ(hits.vewFields->ItemIndex(), 2);
    EXPECT_EQ(fields->GetField(1), 5) << "the caller's list waits for OK";
    hits.btnOk->click();
  });
  EXPECT_TRUE(dialog->Execute());
  // OK has handed over the whole working copy: the completed list, the order 8 1 5, and the tick
  // taken from field 8.
  ASSERT_EQ(fields->Count(), THitFields::kFieldCount);
  EXPECT_EQ(fields->GetField(1), 1);
  EXPECT_EQ(fields->GetField(2), 5);
  EXPECT_FALSE(fields->GetShown(0));

  PushModalScript([](QDialog& shown) {
    auto& hits = static_cast<TdlgHits&>(shown);
    // The move changes the working copy alone, so after Cancel field 8 still comes first in the
    // caller's list.
    hits.vewFieldsDragDrop(0, 5);
    hits.btnCancel->click();
  });
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(fields->GetField(0), 8);
  // No fixture clears the scripts here, so the test does it.
  ClearModalScripts();
}

}  // namespace
