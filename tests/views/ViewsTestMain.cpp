// GoogleTest main for the views: every layer's persistent classes registered
// and one QApplication on Qt's offscreen platform (unless the environment
// names another), made before any test. The offscreen screen is a desktop's
// (view_testing::kDesktopScreen), so that windows take the sizes they take
// for a user.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <QApplication>
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/AppClasses.h"
#include "controls/ControlClasses.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "reports/ReportClasses.h"
#include "tests/views/ViewTesting.h"

namespace {

// The offscreen platform's configuration of one screen of the desktop's size,
// written to a file of its own; answers the file, or "" when it could not be
// written.
std::string WriteDesktopScreenConfig() {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("tallador-views-screen-" + std::to_string(getpid()) + ".json");
  std::ofstream out(file);
  out << "{\"screens\": [{\"name\": \"Desktop\", \"x\": 0, \"y\": 0, \"width\": "
      << view_testing::kDesktopScreen.width()
      << ", \"height\": " << view_testing::kDesktopScreen.height()
      << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
  return out ? file.string() : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  std::string config;
  if (platform.isEmpty() || platform == "offscreen") {
    config = WriteDesktopScreenConfig();
    const std::string option = config.empty() ? "offscreen" : "offscreen:configfile=" + config;
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(option));
  }
  testing::InitGoogleTest(&argc, argv);
  RegisterFoundationClasses();
  RegisterModelClasses();
  RegisterReportClasses();
  RegisterAppClasses();
  RegisterControlClasses();
  QApplication application(argc, argv);
  // The platform has read its configuration.
  if (!config.empty()) std::remove(config.c_str());
  // Every window is laid out in the desktop's font from its start.
  view_testing::UseScreenshotFont();
  return RUN_ALL_TESTS();
}
