#pragma once

// The settings forms of the loader frame's classes, each adding frames to
// its base's: time zone (any loader), default format (stream loaders), date
// order (date-format loaders), field indexes and separator (custom
// loaders). Made by name through RegisterLoaderForms (LoaderFormRegistry.h)
// and driven by the program's loader dialog. Main thread only.

#include "loader/forms/LoaderFormBases.h"

class TCustomBaseLoader;

namespace loader_forms {

class TfmeDateFormat;
class TfmeFormats;
class TfmeIndices;
class TfmeSeparator;
class TfmeTimeZone;

class TfrmLoader : public TfrmLoaderBase {
 public:
  explicit TfrmLoader(QWidget* owner);
  void LoadControls() override;

  TfmeTimeZone* fmeTimeZone;

 protected:
  void Initialise() override;
  void StoreControls() override;

 private:
  void OrderTabsByFrames();
};

// Runs UpdateControls whenever the format choice changes.
class TfrmStream : public TfrmLoader {
 public:
  explicit TfrmStream(QWidget* owner);
  void LoadControls() override;

  TfmeFormats* fmeFormats;

 protected:
  void StoreControls() override;
};

class TfrmDateFormat : public TfrmStream {
 public:
  explicit TfrmDateFormat(QWidget* owner);
  void LoadControls() override;

  TfmeDateFormat* fmeDateFormat;

 protected:
  void CheckControls() override;
  void StoreControls() override;
};

class TfrmCustom : public TfrmDateFormat {
 public:
  explicit TfrmCustom(QWidget* owner);
  void LoadControls() override;

  TfmeIndices* fmeIndices;
  TfmeSeparator* fmeSeparator;

 protected:
  void CheckControls() override;
  void StoreControls() override;

 private:
  // The loader when it has a field map and separator; none otherwise.
  TCustomBaseLoader* CustomLoader() const;
};

}  // namespace loader_forms
