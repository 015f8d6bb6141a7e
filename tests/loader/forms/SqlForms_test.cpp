#include "loader/forms/SqlForms.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include "loader/SqlLoaders.h"
#include "loader/forms/LoaderFrames.h"
#include "tests/loader/forms/FormTesting.h"

namespace {

using form_testing::TFormsFixture;

// The table loader's form: the timestamp column and the default format
// stored as shown; one column name changed stops the maps' own names.
TEST(SqlForms, AChangedColumnNameClearsTheDefaultFields) {
  TFormsFixture f;
  TRef<TLoader> loader = f.LoaderOfForm("TfrmSQL");
  auto& sql = dynamic_cast<TBaseSQLLoader&>(*loader);
  ASSERT_TRUE(sql.DefaultFields());
  EXPECT_TRUE(f.Run(loader, [&](loader_forms::TfrmLoaderBase& base) {
    auto& form = dynamic_cast<loader_forms::TfrmSQL&>(base);
    EXPECT_EQ(form.fmeSQL->edtTimeStamp->text(), QString::fromStdString(sql.TimestampField()));
    ASSERT_EQ(form.fmeFields->Labels().size(), sql.ColumnNames().size());
    EXPECT_EQ(form.fmeFields->Labels()[0], kSqlAttributeNames[0]);
    form.fmeSQL->edtTimeStamp->setText(QStringLiteral("logTime"));
    std::vector<std::string> values = form.fmeFields->Values();
    values[2] = "ClientUserName2";
    form.fmeFields->SetFields(form.fmeFields->Labels(), values);
    f.ClickOk();
  }));
  EXPECT_EQ(sql.TimestampField(), "logTime");
  EXPECT_EQ(sql.ColumnNames()[2], "ClientUserName2");
  EXPECT_FALSE(sql.DefaultFields());

  // Saved unchanged, the loader keeps using the maps' own names.
  TRef<TLoader> untouched = f.LoaderOfForm("TfrmSQL");
  EXPECT_TRUE(f.Run(untouched, [&](loader_forms::TfrmLoaderBase&) { f.ClickOk(); }));
  EXPECT_TRUE(dynamic_cast<TBaseSQLLoader&>(*untouched).DefaultFields());
}

}  // namespace
