#pragma once

// TfrmAbout: the borderless about box with the version, the contact links
// (web links open in the browser, mail links compose a support mail) and
// the licence agreement ("Licence.rtf" in the program folder, opened by the
// desktop). "Close", Enter and Esc close it. Main thread only.

#include <string>

#include "controls/Dialogs.h"

class QLabel;
class TBrowseModule;
class THTMLLabel;

class TfrmAbout : public TdlgParent {
  Q_OBJECT
 public:
  explicit TfrmAbout(QWidget* parent = nullptr);

  std::string Title;
  std::string VersionText;
  std::string ModeText;
  std::string ExtraCaption;
  std::string ProgramFolder;        // with a trailing '/'
  TBrowseModule* Browse = nullptr;  // borrowed

  void UpdateControls() override;
  void WebLink(const std::string& target);
  void MailLink(const std::string& target);
  void lblCloseHyperLink();
  // True when the desktop's opener was started with the document.
  bool lblLicenceClick();
  std::string LicenceFile() const { return ProgramFolder + "Licence.rtf"; }

  QLabel* imAbout;  // the program's icon, when it has one
  QLabel* lblVersion;
  QLabel* lblFlags;
  THTMLLabel* lblAustraliaUrl;
  THTMLLabel* lblUKUrl;
  THTMLLabel* lblUSAUrl;
  THTMLLabel* lblAustraliaEmail;
  THTMLLabel* lblEuropeEmail;
  THTMLLabel* lblUSASupport;
  THTMLLabel* lblFurtherDetails;
  THTMLLabel* lblLicence;
  THTMLLabel* lblClose;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
