/*
 * Builds a fixed-size, frameless box of labels and links, and fills in its texts separately. The
 * constructor lays out the widgets and connects the links; UpdateControls then writes the version
 * lines and the icon from the public fields, so those have to be set before it runs. A click
 * travels from a label's OnHyperLink through GuardQtCall to the handler for that link. Web and
 * mail links both depend on the borrowed Browse module, while the licence link needs
 * ProgramFolder.
 */
#include "views/main/AboutWindows.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "app/modules/BrowseModules.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "views/docks/DesktopOpeners.h"

namespace {

// The contact addresses the links carry.
struct TAboutLink {
  const char* name;
  const char* target;
  bool mail;
};
// The order is a contract with the constructor: entry i belongs to labels[i] there, and the first
// six alternate web and mail, two for each region.
constexpr TAboutLink kAboutLinks[] = {
    {"lblAustraliaUrl", "https://au.vorlex.example/", false},
    {"lblAustraliaEmail", "support.au@vorlex.example", true},
    {"lblUKUrl", "https://eu.vorlex.example/", false},
    {"lblEuropeEmail", "support.eu@vorlex.example", true},
    {"lblUSAUrl", "https://us.vorlex.example/", false},
    {"lblUSASupport", "support.us@vorlex.example", true},
    {"lblFurtherDetails", "https://www.vorlex.example/contact/", false},
};

// The program's icon beside the version.
constexpr int kAboutPictureSize = 48;

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent)
    : TdlgParent(parent),
      imAbout(new QLabel(this)),
      lblVersion(new QLabel(this)),
      lblFlags(new QLabel(this)),
      lblAustraliaUrl(new THTMLLabel(this)),
      lblUKUrl(new THTMLLabel(this)),
      lblUSAUrl(new THTMLLabel(this)),
      lblAustraliaEmail(new THTMLLabel(this)),
      lblEuropeEmail(new THTMLLabel(this)),
      lblUSASupport(new THTMLLabel(this)),
      lblFurtherDetails(new THTMLLabel(this)),
      lblLicence(new THTMLLabel(this)),
      lblClose(new THTMLLabel(this)) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("About"));
  // Without a frame there is no title bar to close the box with, so the Close link and the keys in
  // keyPressEvent take that part.
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setProperty("helpContext", 1);
  imAbout->setObjectName(QStringLiteral("imAbout"));
  imAbout->setAccessibleName(QStringLiteral("Program icon"));
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  lblFlags->setObjectName(QStringLiteral("lblFlags"));
  // Runs parallel to kAboutLinks. A label moved here without its table entry would show and open
  // another label's target.
  THTMLLabel* labels[] = {lblAustraliaUrl,   lblAustraliaEmail, lblUKUrl,          lblEuropeEmail,
                          lblUSAUrl,         lblUSASupport,     lblFurtherDetails};
  auto* grid = new QGridLayout();
  const char* regions[] = {"Australia", "Europe", "USA"};
  for (int i = 0; i < 7; ++i) {
    const TAboutLink& link = kAboutLinks[i];
    THTMLLabel* label = labels[i];
    label->setObjectName(QString::fromLatin1(link.name));
    label->SetLinkColor(QColor(0, 0, 128));
    label->SetNormalColor(Qt::black);
    label->SetHoverColor(QColor(0, 0, 128));
    // Strong focus lets the link be reached with Tab as well as by a click.
    label->setFocusPolicy(Qt::StrongFocus);
    label->SetCaption(QStringLiteral("<a link>") + QString::fromLatin1(link.target) +
                      QStringLiteral("</a>"));
    label->setAccessibleName(QString::fromLatin1(link.target));
    // Copied, and captured by value below, because the handler runs long after this pass of the
    // loop has ended.
    const std::string target = link.target;
    const bool mail = link.mail;
    connect(label, &THTMLLabel::OnHyperLink, this, [this, target, mail](THTMLLabel*, const QString&) {
      GuardQtCall("TfrmAbout.Link", [&] { mail ? MailLink(target) : WebLink(target); });
    });
    if (i < 6) {
      // Each region takes three rows: heading, web, email. For i = 3 the row is 3, the heading of
      // Europe, and its email goes to row 3 + 1 + 1 = 5. The seventh link belongs to no region and
      // is placed in row 9 after the loop.
      const int row = (i / 2) * 3;
      if (i % 2 == 0) grid->addWidget(new QLabel(QString::fromLatin1(regions[i / 2]), this), row, 0, 1, 2);
      grid->addWidget(new QLabel(i % 2 == 0 ? QStringLiteral("Web:") : QStringLiteral("Email:"), this),
                      row + 1 + i % 2, 0);
      grid->addWidget(label, row + 1 + i % 2, 1);
    }
  }
  grid->addWidget(new QLabel(QStringLiteral("Further Contact Details"), this), 9, 0);
  grid->addWidget(lblFurtherDetails, 9, 1);
  lblLicence->setObjectName(QStringLiteral("lblLicence"));
  lblLicence->SetCaption(QStringLiteral("<a licence>View Licence Agreement</a>"));
  lblLicence->setAccessibleName(QStringLiteral("View Licence Agreement"));
  lblLicence->setFocusPolicy(Qt::StrongFocus);
  lblClose->setObjectName(QStringLiteral("lblClose"));
  lblClose->SetCaption(QStringLiteral("<a close>Close</a>"));
  lblClose->setAccessibleName(QStringLiteral("Close"));
  lblClose->setFocusPolicy(Qt::StrongFocus);
  for (THTMLLabel* label : {lblLicence, lblClose}) {
    label->SetLinkColor(QColor(0, 0, 128));
    label->SetNormalColor(Qt::black);
  }
  connect(lblLicence, &THTMLLabel::OnHyperLink, this, [this](THTMLLabel*, const QString&) {
    GuardQtCall("TfrmAbout.lblLicenceClick", [this] { lblLicenceClick(); });
  });
  connect(lblClose, &THTMLLabel::OnHyperLink, this, [this](THTMLLabel*, const QString&) {
    GuardQtCall("TfrmAbout.lblCloseHyperLink", [this] { lblCloseHyperLink(); });
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  auto* heading = new QGridLayout();
  // The icon spans both rows, beside the version above and the flags below.
  heading->addWidget(imAbout, 0, 0, 2, 1);
  heading->addWidget(lblVersion, 0, 1);
  heading->addWidget(lblFlags, 1, 1);
  heading->setColumnStretch(1, 1);
  layout->addLayout(heading);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addWidget(lblLicence);
  layout->addWidget(lblClose, 0, Qt::AlignRight);
  // The size is settled here, so UpdateControls can centre the box before it is first shown.
  setFixedSize(520, 380);
}

void TfrmAbout::UpdateControls() {
  // Title "Demo", mode "Trial" and version "1.2" give "Demo  Trial 1.2", with two blanks after the
  // title.
  lblVersion->setText(ToQString(Title + "  " + ModeText + " " + VersionText));
  lblFlags->setText(ToQString(ExtraCaption));
  const QIcon icon = QApplication::windowIcon();
  imAbout->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(kAboutPictureSize));
  // Without a program icon the label is hidden.
  imAbout->setVisible(!icon.isNull());
  // Puts the middle of the box on the middle of the parent. A parent at (100, 100) of 1000 by 800
  // has its centre at (599, 499); less (259, 189) for the box, that gives (340, 310). Without a
  // parent the position is left alone.
  if (QWidget* main = parentWidget()) move(main->geometry().center() - rect().center());
}

void TfrmAbout::WebLink(const std::string& target) {
  // Without a browse module the click does nothing.
  if (Browse) BrowseOnDesktop(this, *Browse, target);
}

void TfrmAbout::MailLink(const std::string& target) {
  if (Browse) Browse->MailSupport(target, {}, {});
}

// Close, Enter and Esc all end here, so the dialog's result is Cancel in each case.
void TfrmAbout::lblCloseHyperLink() { done(static_cast<int>(TModalResult::Cancel)); }

bool TfrmAbout::lblLicenceClick() { return OpenOnDesktop(this, LicenceFile()); }

// Qt passes a key up to the dialog when the focused widget ignores it. Keys other than the three
// closing ones keep the base handling.
void TfrmAbout::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Escape) {
    lblCloseHyperLink();
    event->accept();
    return;
  }
  TdlgParent::keyPressEvent(event);
}
