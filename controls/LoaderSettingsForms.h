#pragma once

// The settings forms of loader classes: a widget that edits one loader's
// settings, made by the name a loader-class registry pairs with the class
// (TLoaderClasses' form half, e.g. "TfrmDateFormat"). The forms register
// their makers by that name; the loader dialog looks the name up, makes the
// form inside its client panel and drives it. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <QSize>
#include <QWidget>

class TLoader;

class TfrmLoaderSettings : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmLoaderSettings(QWidget* owner) : QWidget(owner) {}

  // The loader edited; borrowed, set before LoadControls.
  TLoader* Loader() const { return loader_; }
  virtual void SetLoader(TLoader* loader) { loader_ = loader; }

  // The loader's settings into the controls, the controls' enabled states,
  // and the controls back into the loader.
  virtual void LoadControls() = 0;
  virtual void UpdateControls() = 0;
  virtual void SaveControls() = 0;
  // The size the form wants its owner's client area to have.
  virtual QSize ClientSize() const { return sizeHint(); }

 private:
  TLoader* loader_ = nullptr;
};

using TLoaderSettingsMaker = std::function<TfrmLoaderSettings*(QWidget* owner)>;

// Registers (or replaces) the maker of a form class name; Unregister drops
// it, so that a form of an unloaded library cannot be made.
void RegisterLoaderSettingsForm(std::string_view form_class, TLoaderSettingsMaker maker);
void UnregisterLoaderSettingsForm(std::string_view form_class);
bool HasLoaderSettingsForm(std::string_view form_class);
// A new form of that class owned by `owner`; none for an unknown name.
TfrmLoaderSettings* MakeLoaderSettingsForm(std::string_view form_class, QWidget* owner);
