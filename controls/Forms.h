#pragma once

// The base of every window: the main window and its docks (TfrmParent, a
// QMainWindow, so the main window has its menu bar and a dock may sit in a
// QDockWidget) and the dialogs (TdlgParent in Dialogs.h, a QDialog). Both
// share the life cycle of TFormLife: FormCreate runs Initialise once after
// construction (CreateInitialised in LifeCycles.h does it), FormDestroy runs
// Finalise once before destruction. Main thread only.

#include <string>

#include <QMainWindow>
#include <QWidget>

#include "controls/LifeCycles.h"
#include "foundation/objects/AdvExceptions.h"

// Raised by a form: "(<form class>.<method>): <message>".
ADV_EXCEPTION(EForm, EAdvanced);

// The operations every form has; the widget is the form itself.
class TFormLife : public TLifeCycle {
 public:
  // The handlers of creation and destruction (the sender is unused).
  void FormCreate(QObject* sender = nullptr);
  void FormDestroy(QObject* sender = nullptr);

  [[noreturn]] virtual void Error(const std::string& method, const std::string& message) const;
  // Re-derives enabled states, captions and view contents from the model
  // (docks use it as refresh, dialogs call it before they show).
  virtual void UpdateControls() {}
  // A dock became the active one / is being switched away from.
  virtual void Activate() {}
  virtual void Deactivate() {}
  // Resizes columns and panels after docking, resizing, maximising or
  // restoring.
  virtual void UpdateLayout() {}
  // Copy the model (or settings) into the controls, and back.
  virtual void LoadControls() {}
  virtual void SaveControls() {}

  virtual QWidget* FormWidget() = 0;
  virtual const QWidget* FormWidget() const = 0;

 protected:
  // Applies the settings font to the whole form and sets AlwaysSelected on
  // every list view in it (any widget with that boolean property).
  void Initialise() override;
};

// The form defaults: button-face colour, "Verdana" of 11 pixels.
void SetFormDefaults(QWidget* widget);

// Sets up a form of the Qt base `Widget`: the form's defaults (button-face
// colour, "Verdana" of 11 pixels).
template <class Widget>
class TfrmParentOf : public Widget, public TFormLife {
 public:
  explicit TfrmParentOf(QWidget* parent = nullptr) : Widget(parent) { SetFormDefaults(this); }

  QWidget* FormWidget() override { return this; }
  const QWidget* FormWidget() const override { return this; }
};

class TfrmParent : public TfrmParentOf<QMainWindow> {
  Q_OBJECT
 public:
  explicit TfrmParent(QWidget* parent = nullptr);
};
