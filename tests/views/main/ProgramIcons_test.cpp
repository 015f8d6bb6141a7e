// The program's shipped icons (data/Icons/, drawn by scripts/make-icons.py):
// every size can be read, and the main window takes them for itself, its
// dialogs and the notification area.

#include "views/main/ProgramIcons.h"

#include <set>
#include <string>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "controls/TrayIcons.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "reports/tasks/Paths.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/main/MainWindowTesting.h"
#include "views/main/AboutWindows.h"
#include "views/main/MainWindows.h"
#include "views/main/SplashWindows.h"

namespace {

// The trailing slash matters: a subfolder name is appended directly to this string below.
const std::string kShippedIcons = std::string(TALLADOR_TESTS_FOLDER) + "/../data/Icons/";

// How many colours the picture holds: a drawn icon, not a blank square.
std::size_t IconColours(const QIcon& icon, int size) {
  // The pixmap is converted to a QImage because single pixels can only be read from an image.
  const QImage image = icon.pixmap(size, size).toImage();
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  }
  return colours.size();
}

// Checks each icon's sizes against a fixed list, so adding or dropping a shipped size means
// changing the table here too.
TEST(ProgramIcons, EveryShippedSizeIsReadAndDrawn) {
  const struct {
    const char* base;
    std::set<int> sizes;
  } icons[] = {{"Tallador", {16, 24, 32, 48, 64, 128, 256}},
               {"TalladorTray", {16, 22, 24, 32, 48}}};
  for (const auto& shipped : icons) {
    SCOPED_TRACE(shipped.base);
    const QIcon icon = ShippedProgramIcon(kShippedIcons, shipped.base);
    // A set makes the comparison independent of the order in which the icon reports its sizes.
    std::set<int> sizes;
    for (const QSize& size : icon.availableSizes()) {
      EXPECT_EQ(size.width(), size.height());
      sizes.insert(size.width());
    }
    EXPECT_EQ(sizes, shipped.sizes);
    // 16 pixels is the smallest size in both lists, so it is where a picture has the least room
    // for different colours.
    EXPECT_GT(IconColours(icon, 16), 8u);
    // Every size enlarged to 128 pixels (pixels kept square), to be looked at.
    QPixmap sheet(128 * static_cast<int>(shipped.sizes.size()), 128);
    // A new QPixmap starts with undefined contents, so it is filled before icons with transparent
    // parts are drawn over it.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int x = 0;
    for (const int size : shipped.sizes) {
      painter.drawPixmap(
          x, 0,
          icon.pixmap(size, size).scaled(128, 128, Qt::KeepAspectRatio, Qt::FastTransformation));
      // One 128-pixel cell per size: the seven "Tallador" sizes make a sheet 896 wide, with the
      // last cell starting at 768.
      x += 128;
    }
    // Painting has to end before the label takes the pixmap, since a pixmap should not be copied
    // while a painter is active on it.
    painter.end();
    QLabel picture;
    picture.setPixmap(sheet);
    EXPECT_FALSE(view_testing::SaveScreenshot(picture, "main", std::string("icon-") + shipped.base,
                                              sheet.size())
                     .empty());
  }
  // A folder without the files gives a null icon, which callers can test for, and not an error.
  EXPECT_TRUE(ShippedProgramIcon(kShippedIcons + "missing/", "Tallador").isNull());
}

// Clears up what the icon tests leave behind, even when an ASSERT ends a test early.
class ProgramIconWindowTest : public MainWindowTest {
 protected:
  void TearDown() override {
    ClearModalScripts();
    hooks_.FreeMainWindow();
    // The application's window icon is global to the process, so without this reset later tests
    // would start with the shipped icon.
    QApplication::setWindowIcon(QIcon());
    // The base class goes last because the steps above still use its hooks_.
    MainWindowTest::TearDown();
  }
};

TEST_F(ProgramIconWindowTest, TheMainWindowAndItsTrayShowTheShippedIcons) {
  // The folder is set before the window is created, so that the icons are looked up there when the
  // window takes them.
  app_->Settings().ProgramPaths().SetMatch("Icons", kShippedIcons);
  ASSERT_TRUE(hooks_.CreateMainWindow(*app_, true));
  TfrmTallador& window = *hooks_.MainWindow();
  const QIcon program = ShippedProgramIcon(kShippedIcons, "Tallador");
  const QIcon tray = ShippedProgramIcon(kShippedIcons, "TalladorTray");
  // QIcon has no equality operator, so both icons are rendered at the same size and their images
  // compared.
  EXPECT_EQ(window.windowIcon().pixmap(32).toImage(), program.pixmap(32).toImage());
  EXPECT_EQ(QApplication::windowIcon().pixmap(32).toImage(), program.pixmap(32).toImage());
  EXPECT_EQ(window.pmTray->Image().pixmap(16).toImage(), tray.pixmap(16).toImage());
}

// The splash takes the icon from its start, the about box from the program.
TEST_F(ProgramIconWindowTest, TheSplashAndTheAboutBoxShowTheProgramsIcon) {
  app_->Settings().ProgramPaths().SetMatch("Icons", kShippedIcons);
  hooks_.ShowSplash(*app_);
  ASSERT_TRUE(hooks_.SplashExists());
  const QImage expected = ShippedProgramIcon(kShippedIcons, "Tallador").pixmap(48).toImage();
  // isVisibleTo asks whether the picture would show if its window did, so the answer does not
  // depend on the splash being on screen at this moment.
  EXPECT_TRUE(hooks_.Splash()->imSplash->isVisibleTo(hooks_.Splash()));
  EXPECT_EQ(hooks_.Splash()->imSplash->pixmap().toImage(), expected);
  EXPECT_TRUE(hooks_.WaitForSplash(*app_));
  ASSERT_TRUE(hooks_.CreateMainWindow(*app_, true));
  // Stays false unless the script runs to its last check, so an about box that never opened fails
  // the test too.
  bool shown = false;
  PushModalScript([&](QDialog& dialog) {
    auto* about = qobject_cast<TfrmAbout*>(&dialog);
    ASSERT_NE(about, nullptr);
    shown = about->imAbout->isVisibleTo(about) && about->imAbout->pixmap().toImage() == expected;
    dialog.reject();
  });
  hooks_.ShowAbout(*app_);
  EXPECT_TRUE(shown);
}

}  // namespace
