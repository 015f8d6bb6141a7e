#pragma once

// TfmeEmail: the mail transport controls bound to a mail settings object
// its host hands over (the options dialog's Email page, the e-mail
// dialog). SMTP enables the server, port and sender; the user's mail
// client enables "Use active account.", and without it the profile and the
// password. The password edit masks its text; it reaches nothing but the
// settings object. Main thread only.

#include "controls/Frames.h"
#include "views/options/EmailValues.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TEmailSettings;

class TfmeEmail : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeEmail(QWidget* parent = nullptr);

  // Borrowed; it must outlive the frame's Load and Save calls.
  void SetSettings(TEmailSettings* settings) { settings_ = settings; }
  TEmailSettings* Settings() const { return settings_; }

  void LoadControls() override;
  // The port is 25 when its text is not a number.
  void SaveControls() override;
  void UpdateControls() override;
  // A transport or the active account was chosen.
  void DoRefresh();

  // The controls' values.
  TEmailValues Values() const;

  QRadioButton* rbSMTP;
  QRadioButton* rbMAPI;
  QLabel* lblServer;
  QLineEdit* edtServer;
  QLabel* lblPort;
  QLineEdit* edtPort;
  QLabel* lblSender;
  QLineEdit* edtSender;
  QCheckBox* chkActive;
  QLabel* lblUsername;
  QLineEdit* edtUsername;
  QLabel* lblPassword;
  QLineEdit* edtPassword;

 private:
  TEmailSettings* settings_ = nullptr;
};
