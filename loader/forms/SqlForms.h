#pragma once

// The settings form of the database table loaders: time zone, default
// format, the column of the rows' times and the 21 column names. Changing a
// column name stops the loader using each map's own names. Main thread only.

#include "loader/forms/LoaderForms.h"

namespace loader_forms {

class TfmeFields;
class TfmeSQL;

class TfrmSQL : public TfrmLoader {
 public:
  explicit TfrmSQL(QWidget* owner);
  void LoadControls() override;

  TfmeFormats* fmeFormats;
  TfmeSQL* fmeSQL;
  TfmeFields* fmeFields;

 protected:
  void StoreControls() override;
};

}  // namespace loader_forms
