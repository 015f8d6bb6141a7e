#pragma once

// Check and radio boxes whose OnClick is raised only for the user: setting
// Checked from code (SetChecked, setChecked) raises nothing. The radio button
// also raises OnDblClick for a double click. Main thread only.

#include <functional>

#include <QCheckBox>
#include <QRadioButton>

using TQelNotifyEvent = std::function<void(QObject* sender)>;

class TQelCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit TQelCheckBox(QWidget* parent = nullptr);

  void SetChecked(bool checked) { setChecked(checked); }

  TQelNotifyEvent OnClick;
};

class TQelRadioButton : public QRadioButton {
  Q_OBJECT
 public:
  explicit TQelRadioButton(QWidget* parent = nullptr);

  void SetChecked(bool checked) { setChecked(checked); }

  TQelNotifyEvent OnClick;
  TQelNotifyEvent OnDblClick;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// Raises the event (when assigned) for the sender, guarded at the Qt
// boundary under `where`.
void RaiseQelNotify(const TQelNotifyEvent& event, QObject* sender, const char* where);
