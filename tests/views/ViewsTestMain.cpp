// GoogleTest main for the views: every layer's persistent classes registered
// and one QApplication on Qt's offscreen platform (unless the environment
// names another), made before any test.

#include <QApplication>
#include <gtest/gtest.h>

#include "app/AppClasses.h"
#include "controls/ControlClasses.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "reports/ReportClasses.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  }
  testing::InitGoogleTest(&argc, argv);
  RegisterFoundationClasses();
  RegisterModelClasses();
  RegisterReportClasses();
  RegisterAppClasses();
  RegisterControlClasses();
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
