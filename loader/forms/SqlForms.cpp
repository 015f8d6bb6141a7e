/*
 * Fills and reads back the settings form of a TBaseSQLLoader. LoadControls copies the format,
 * timestamp field and column names from the loader into three frames, and StoreControls copies
 * them back; each runs the TfrmLoader step first, which handles the time zone.
 */
#include "loader/forms/SqlForms.h"

#include <QLineEdit>

#include "foundation/widgets/QtStrings.h"
#include "loader/SqlLoaders.h"
#include "loader/forms/LoaderFrames.h"

namespace loader_forms {

TfrmSQL::TfrmSQL(QWidget* owner) : TfrmLoader(owner) {
  setObjectName(QStringLiteral("frmSQL"));
  fmeFormats = MakeInitialised<TfmeFormats>(this);
  InsertFrame(-1, fmeFormats);
  fmeSQL = MakeInitialised<TfmeSQL>(this);
  InsertFrame(-1, fmeSQL);
  fmeFields = MakeInitialised<TfmeFields>(this);
  InsertFrame(-1, fmeFields);
}

void TfrmSQL::LoadControls() {
  TfrmLoader::LoadControls();
  const auto& loader = LoaderAs<TBaseSQLLoader>();
  std::vector<std::string> formats;
  const TSQLFormatClasses& classes = loader.FormatClasses();
  for (int32_t i = 0; i < classes.Count(); ++i)
    formats.push_back(classes.NameOf(classes.GetClass(i)));
  fmeFormats->Load(std::move(formats), loader.DefaultFormat());
  fmeSQL->edtTimeStamp->setText(ToQString(loader.TimestampField()));
  std::vector<std::string> labels(kSqlAttributeNames.begin(), kSqlAttributeNames.end());
  const TSqlColumnNames& names = loader.ColumnNames();
  // Labels and column names pair up by position, so both must keep the attribute order.
  fmeFields->SetFields(std::move(labels), std::vector<std::string>(names.begin(), names.end()));
}

void TfrmSQL::StoreControls() {
  TfrmLoader::StoreControls();
  auto& loader = LoaderAs<TBaseSQLLoader>();
  loader.SetDefaultFormat(fmeFormats->DefaultFormat());
  loader.SetTimestampField(ToStdString(fmeSQL->edtTimeStamp->text()));
  TSqlColumnNames names = loader.ColumnNames();
  const std::vector<std::string>& values = fmeFields->Values();
  // Starting from the loader's current names, only positions present in both lists are replaced:
  // with 21 names and no values, nothing changes.
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) names[i] = values[i];
  loader.UpdateColumnNames(names);
}

}  // namespace loader_forms
