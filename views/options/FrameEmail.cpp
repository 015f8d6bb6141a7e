/*
 * Shows mail settings in widgets and reads them back through TEmailValues, which keeps the
 * conversions and the enabling rules out of the frame. LoadControls fills the widgets; after that
 * the widgets hold the state, and Values() reads them afresh for each save and refresh. Toggling a
 * transport or the active account leads through DoRefresh to UpdateControls, which enables the
 * controls to match. Settings are to be set before loading or saving, which otherwise do nothing.
 */
#include "views/options/FrameEmail.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "views/options/EditStates.h"

namespace {

QLineEdit* NewMailEdit(QWidget* parent, const char* name, QLabel* label) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  label->setBuddy(edit);
  // Screen readers get the caption without its mnemonic and colon: "Se&rver:" becomes "Server".
  edit->setAccessibleName(label->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')));
  return edit;
}

QLabel* NewMailLabel(QWidget* parent, const char* name, const char* caption) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

// Each label is built before its edit, because NewMailEdit reads the label's text and makes the
// edit its buddy. Members are initialised in the order the class declares them, so the
// declarations must keep each label ahead of its edit.
TfmeEmail::TfmeEmail(QWidget* parent)
    : TfmeTallador(parent),
      rbSMTP(new QRadioButton(QStringLiteral("&SMTP (Simple Mail Transfer Protocol)"), this)),
      rbMAPI(new QRadioButton(
          QStringLiteral("&Mail client (the desktop's e-mail program, through xdg-email)"), this)),
      lblServer(NewMailLabel(this, "lblServer", "Se&rver:")),
      edtServer(NewMailEdit(this, "edtServer", lblServer)),
      lblPort(NewMailLabel(this, "lblPort", "P&ort")),
      edtPort(NewMailEdit(this, "edtPort", lblPort)),
      lblSender(NewMailLabel(this, "lblSender", "&From:")),
      edtSender(NewMailEdit(this, "edtSender", lblSender)),
      chkActive(new QCheckBox(QStringLiteral("&Use active account."), this)),
      lblUsername(NewMailLabel(this, "lblUsername", "Pro&file:")),
      edtUsername(NewMailEdit(this, "edtUsername", lblUsername)),
      lblPassword(NewMailLabel(this, "lblPassword", "Pass&word:")),
      edtPassword(NewMailEdit(this, "edtPassword", lblPassword)) {
  setObjectName(QStringLiteral("fmeEmail"));
  rbSMTP->setObjectName(QStringLiteral("rbSMTP"));
  rbMAPI->setObjectName(QStringLiteral("rbMAPI"));
  chkActive->setObjectName(QStringLiteral("chkActive"));
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPort->setMaximumWidth(80);

  auto* grid = new QGridLayout();
  // The empty first column indents the fields under their radio button.
  grid->setColumnMinimumWidth(0, 20);
  grid->addWidget(lblServer, 0, 1);
  grid->addWidget(edtServer, 0, 2);
  grid->addWidget(lblPort, 0, 3);
  grid->addWidget(edtPort, 0, 4);
  grid->addWidget(lblSender, 1, 1);
  grid->addWidget(edtSender, 1, 2, 1, 3);
  auto* mapi = new QGridLayout();
  mapi->setColumnMinimumWidth(0, 20);
  mapi->addWidget(chkActive, 0, 1, 1, 2);
  mapi->addWidget(lblUsername, 1, 1);
  mapi->addWidget(edtUsername, 1, 2);
  mapi->addWidget(lblPassword, 2, 1);
  mapi->addWidget(edtPassword, 2, 2);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(rbSMTP);
  layout->addLayout(grid);
  layout->addWidget(rbMAPI);
  layout->addLayout(mapi);

  // toggled also fires when code changes a button, so the enabling follows setChecked as well as
  // clicks.
  for (QAbstractButton* button :
       {static_cast<QAbstractButton*>(rbSMTP), static_cast<QAbstractButton*>(rbMAPI),
        static_cast<QAbstractButton*>(chkActive)}) {
    connect(button, &QAbstractButton::toggled, this,
            [this] { GuardQtCall("TfmeEmail.DoRefresh", [this] { DoRefresh(); }); });
  }
}

void TfmeEmail::LoadControls() {
  if (!settings_) return;
  TEmailValues values;
  LoadEmailValues(*settings_, values);
  // The two buttons share a parent and so exclude each other. Qt does not uncheck the checked one
  // of such a pair directly; checking the other does it, so both calls are needed to cover both
  // directions.
  rbSMTP->setChecked(values.smtp);
  rbMAPI->setChecked(!values.smtp);
  edtServer->setText(ToQString(values.server));
  edtPort->setText(ToQString(values.port));
  edtSender->setText(ToQString(values.sender));
  chkActive->setChecked(values.active);
  edtUsername->setText(ToQString(values.username));
  edtPassword->setText(ToQString(values.password));
  // Needed even though toggled refreshes: loading values equal to those already shown toggles
  // nothing, and the enabling would stay as it was.
  UpdateControls();
}

void TfmeEmail::SaveControls() {
  if (settings_) SaveEmailValues(Values(), *settings_);
}

// Disabled edits are read too, so the entries of the transport not chosen survive a save. With
// neither radio button checked, the result stands for the mail client.
TEmailValues TfmeEmail::Values() const {
  TEmailValues values;
  values.smtp = rbSMTP->isChecked();
  values.server = ToStdString(edtServer->text());
  values.port = ToStdString(edtPort->text());
  values.sender = ToStdString(edtSender->text());
  values.active = chkActive->isChecked();
  values.username = ToStdString(edtUsername->text());
  values.password = ToStdString(edtPassword->text());
  return values;
}

// Works from the widgets and not from the settings, so choices not yet saved count.
void TfmeEmail::UpdateControls() {
  const TEmailEnabling enabling = EmailEnabling(Values());
  for (QWidget* edit : {static_cast<QWidget*>(edtServer), static_cast<QWidget*>(edtPort),
                        static_cast<QWidget*>(edtSender)}) {
    SetEditEnabled(edit, enabling.server_port_sender);
  }
  // Labels are only enabled or greyed; the background colour that SetEditEnabled sets is meant for
  // edits.
  for (QLabel* label : {lblServer, lblPort, lblSender}) {
    label->setEnabled(enabling.server_port_sender);
  }
  chkActive->setEnabled(enabling.active);
  SetEditEnabled(edtUsername, enabling.username_password);
  SetEditEnabled(edtPassword, enabling.username_password);
  lblUsername->setEnabled(enabling.username_password);
  lblPassword->setEnabled(enabling.username_password);
}

void TfmeEmail::DoRefresh() { UpdateControls(); }
