/*
 * Opens the forms made for particular vendors' loaders, works their controls as a person would and
 * checks what the loader stores. The main test is driven by a table: for each form, edit runs on
 * the open dialog, ClickOk closes it, and check then reads the loader through its concrete class.
 * Two further tests follow the tie between the format choice and the vendor switches, which are
 * disabled while no format that governs them is chosen. ChooseFormat is the shared step for making
 * that choice, and the fixture supplies both the loaders and the dialog.
 */
#include "loader/forms/VendorForms.h"

#include <functional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/widgets/QtStrings.h"
#include "loader/formats/CheckpointLoaders.h"
#include "loader/formats/MDaemonLoaders.h"
#include "loader/formats/MIMESweeperLoaders.h"
#include "loader/formats/MicrosoftExchangeFormats.h"
#include "loader/formats/MicrosoftExchangeLoaders.h"
#include "loader/formats/NetgearLoaders.h"
#include "loader/formats/VorlexLoaders.h"
#include "loader/formats/WebWasherLoaders.h"
#include "loader/formats/WingateLoaders.h"
#include "loader/forms/LoaderFrames.h"
#include "loader/forms/VendorFrames.h"
#include "tests/loader/forms/FormTesting.h"

namespace {

using form_testing::Child;
using form_testing::TFormsFixture;
using loader_forms::TfrmLoaderBase;
using TTexts = std::vector<std::string>;

// Copies the list in its own order, so that a comparison checks the sequence as well as the
// contents and a failure prints both lists.
TTexts TextsOf(const TAdvStrings& list) {
  TTexts texts;
  for (int32_t i = 0; i < list.Count(); ++i) texts.push_back(list.GetString(i));
  return texts;
}

// Chooses a format the way a person does: the box, then the list.
void ChooseFormat(TfrmLoaderBase& form, const char* name) {
  auto& frame = *dynamic_cast<loader_forms::TfrmStream&>(form).fmeFormats;
  // A click toggles the box, so it is made only when the box is clear; otherwise a format chosen
  // earlier would be withdrawn.
  if (!frame.chkChoose->isChecked()) frame.chkChoose->click();
  const int index = frame.cboFormats->findText(QString::fromLatin1(name));
  // findText returns -1 for a name that is not offered. The assertion leaves this helper only; the
  // calling test goes on and records the failure.
  ASSERT_GE(index, 0) << name;
  frame.cboFormats->setCurrentIndex(index);
  // Qt emits activated() for a user's choice but not for setCurrentIndex(), so it is sent by hand
  // for whatever in the form listens to it.
  emit frame.cboFormats->activated(index);
}

// A missing label gives an empty string, so the caller's comparison fails with a message instead
// of reading through a null pointer.
QString TextOf(const QObject& root, const char* name) {
  const auto* label = root.findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QString();
}

// Each vendor form: its own frames' texts, one edit of each switch, and
// what the loader holds after OK.
TEST(VendorForms, EachFormShowsItsSwitchesAndStoresWhatWasChanged) {
  // edit gets the form while the dialog is open; check gets the loader after the dialog has
  // closed, when the form may no longer be used.
  struct TCase {
    const char* form;
    std::vector<const char*> titles;  // of the form's own frames, top to bottom
    std::function<void(TfrmLoaderBase&)> edit;
    std::function<void(TLoader&)> check;
  };
  const TCase cases[] = {
      {"TfrmCheckpoint", {"IP Load"},
       [](TfrmLoaderBase& form) {
         auto* box = Child<QCheckBox>(form, "cbxIPLoad");
         EXPECT_TRUE(box->isChecked());
         EXPECT_EQ(box->text(), QStringLiteral("Enabled"));
         // The box starts checked, so one click turns it off, and the check finds LoadIPAsText
         // false.
         box->click();
       },
       [](TLoader& loader) {
         EXPECT_FALSE(dynamic_cast<TCheckpointLoader&>(loader).LoadIPAsText());
       }},
      {"TfrmMDaemon", {"Size or Subject?", "Entry Types"},
       [](TfrmLoaderBase& form) {
         EXPECT_TRUE(Child<QRadioButton>(form, "rbSubject")->isChecked());
         // Comes before the clicks below because the size or subject group is disabled until a
         // format is chosen, and click() on a disabled button does nothing.
         ChooseFormat(form, "MDaemon");
         Child<QRadioButton>(form, "rbSize")->click();
         Child<QCheckBox>(form, "cbxEntryRAW")->click();
         EXPECT_EQ(Child<QCheckBox>(form, "cbxEntryAntivirus")->text(), QStringLiteral("Anti-virus"));
       },
       [](TLoader& loader) {
         auto& mdaemon = dynamic_cast<TMDaemonLoader&>(loader);
         EXPECT_FALSE(mdaemon.IsSubject);
         EXPECT_FALSE(mdaemon.EntryTypeRAW);
         // Only the RAW box was clicked; the other three entry types must keep the value true they
         // started with.
         EXPECT_TRUE(mdaemon.EntryTypeSMTP && mdaemon.EntryTypeCompact && mdaemon.EntryTypeAntiVirus);
       }},
      {"TfrmExchange", {"Event IDs for Exchange 5.5", "Event IDs for Exchange 2000"},
       [](TfrmLoaderBase& form) {
         auto& exchange = dynamic_cast<loader_forms::TfrmExchange&>(form);
         EXPECT_EQ(exchange.fmeExchange55->edtCodes->text(),
                   QStringLiteral("0, 1000, 1011, 1012, 4"));
         ChooseFormat(form, "Exchange 5.5");
         // The text is split at commas, each piece trimmed and empty pieces dropped: " 4 ,1000,,
         // 1012 " gives 4, 1000 and 1012. Sorted as text and not as numbers they are stored as
         // 1000, 1012, 4, since "1" comes before "4".
         exchange.fmeExchange55->edtCodes->setText(QStringLiteral(" 4 ,1000,, 1012 "));
       },
       [](TLoader& loader) {
         auto& exchange = dynamic_cast<TMicrosoftExchangeLoader&>(loader);
         // The code lists keep themselves sorted.
         EXPECT_EQ(TextsOf(exchange.Codes55()), (TTexts{"1000", "1012", "4"}));
         // The Exchange 2000 codes were not edited and must come back whole. They too stand in
         // text order, with 7 and 9 after 1012.
         EXPECT_EQ(TextsOf(exchange.Codes2K()),
                   (TTexts{"1000", "1003", "1004", "1011", "1012", "7", "9"}));
       }},
      {"TfrmMIMESweeper", {"Field Indexes", "Classification to Profiles"},
       [](TfrmLoaderBase& form) {
         auto& sweeper = dynamic_cast<loader_forms::TfrmMIMESweeper&>(form);
         EXPECT_EQ(sweeper.fmeIndices->Description(),
                   QStringLiteral("Specify the layout of the data fields in your log files. "
                                  "(WEBSweeper only)"));
         EXPECT_EQ(sweeper.fmeClassification->Description(),
                   QStringLiteral("Do you wish to set the Classification field in your log file "
                                  "to the Profiles field?  (MAILSweeper only)"));
         sweeper.fmeClassification->chkClassification->click();
       },
       [](TLoader& loader) { EXPECT_TRUE(dynamic_cast<TMIMESweeperLoader&>(loader).Profile()); }},
      {"TfrmNetgear", {"Netgear blocking"},
       [](TfrmLoaderBase& form) {
         auto& frame = *dynamic_cast<loader_forms::TfrmNetgear&>(form).fmeNetgear;
         EXPECT_EQ(frame.edtBlocked->text(),
                   QStringLiteral("Inbound Rule(1) not match, Inbound Rule(2) not match"));
         // Two switches stand in a row here: choosing a format enables chkEnable, and checking
         // that enables edtBlocked. Each stage is checked before the next is set off.
         EXPECT_FALSE(frame.chkEnable->isEnabled()) << "no format chosen";
         ChooseFormat(form, "Netgear");
         EXPECT_TRUE(frame.chkEnable->isEnabled());
         EXPECT_FALSE(frame.edtBlocked->isEnabled());
         frame.chkEnable->click();
         EXPECT_TRUE(frame.edtBlocked->isEnabled());
         // Only the comma separates and only outer blanks are trimmed, so "Rule (7) , Rule (8)"
         // gives two texts that keep their inner space and brackets.
         frame.edtBlocked->setText(QStringLiteral("Rule (7) , Rule (8)"));
       },
       [](TLoader& loader) {
         auto& netgear = dynamic_cast<TNetgearLoader&>(loader);
         EXPECT_TRUE(netgear.EnableBlocking());
         EXPECT_EQ(TextsOf(netgear.Blocked()), (TTexts{"Rule (7)", "Rule (8)"}));
       }},
      {"TfrmWebWasher", {"Inbound or Outbound"},
       [](TfrmLoaderBase& form) {
         auto* box = Child<QCheckBox>(form, "chkClassification");
         EXPECT_EQ(box->text(), QStringLiteral("Yes"));
         // Frames share the label name lblDescription, so the search starts at fmeInOut; from the
         // form it could find another frame's label.
         EXPECT_EQ(TextOf(*Child(form, "fmeInOut"), "lblDescription"),
                   QStringLiteral("Do you wish to import size into incoming instead of outgoing? "));
         box->click();
       },
       [](TLoader& loader) { EXPECT_TRUE(dynamic_cast<TWebWasherLoader&>(loader).Size()); }},
      {"TfrmWingate", {"Session Traffic ", "Internal Size Fields"},
       [](TfrmLoaderBase& form) {
         auto& wingate = dynamic_cast<loader_forms::TfrmWingate&>(form);
         EXPECT_EQ(wingate.fmeSessionTraffic->Description(),
                   QStringLiteral("Is Session Traffic recorded in your log files?"));
         // Both boxes are flipped once from opposite states: Traffic starts on and ends off,
         // UseInternal starts off and ends on.
         wingate.fmeSessionTraffic->chkClassification->click();
         wingate.fmeWingateSize->chkWingateSize->click();
       },
       [](TLoader& loader) {
         auto& wingate = dynamic_cast<TWingateLoader&>(loader);
         EXPECT_FALSE(wingate.Traffic());
         EXPECT_TRUE(wingate.UseInternal());
       }},
      {"TfrmVorlex", {"Content", "Coursemeter interface directions"},
       [](TfrmLoaderBase& form) {
         auto& vorlex = dynamic_cast<loader_forms::TfrmVorlex&>(form);
         // The loader's own field map and separator are not offered.
         EXPECT_FALSE(vorlex.fmeIndices->isVisible());
         EXPECT_FALSE(vorlex.fmeSeparator->isVisible());
         EXPECT_EQ(vorlex.fmeContent->chkContent->text(), QStringLiteral("Import Content"));
         vorlex.fmeContent->chkContent->click();
         // The blank piece after the last comma is dropped, which leaves eth0 and eth1.
         vorlex.fmeInOut->edtIdentifiers->setText(QStringLiteral(" eth0 ,eth1, "));
       },
       [](TLoader& loader) {
         auto& vorlex = dynamic_cast<TVorlexLoader&>(loader);
         EXPECT_TRUE(vorlex.IsContent());
         EXPECT_EQ(TextsOf(vorlex.Inputs()), (TTexts{"eth0", "eth1"}));
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.form);
    // Made anew for each form, so no edit of one case reaches the next.
    TFormsFixture f;
    TRef<TLoader> loader = f.LoaderOfForm(c.form);
    EXPECT_TRUE(f.Run(loader, [&](TfrmLoaderBase& form) {
      std::vector<std::string> titles;
      for (QLabel* title : form.findChildren<QLabel*>(QStringLiteral("lblTitle"))) {
        titles.push_back(ToStdString(title->text()));
      }
      // Tests presence alone: titles of the shared frames may be there too, and order is not
      // compared. The match is exact, so the blank at the end of "Session Traffic " counts.
      for (const char* title : c.titles) {
        EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;
      }
      c.edit(form);
      f.ClickOk();
    }));
    c.check(*loader);
  }
}

// The switches a format choice governs, after loading and after a change.
TEST(VendorForms, SwitchesFollowTheChosenFormat) {
  TFormsFixture f;
  TRef<TLoader> exchange = f.LoaderOfForm("TfrmExchange");
  EXPECT_TRUE(f.Run(exchange, [&](TfrmLoaderBase& form) {
    auto& frames = dynamic_cast<loader_forms::TfrmExchange&>(form);
    // With no format chosen, neither code list can be edited. Choosing Exchange 2000 then opens
    // its own list and leaves the 5.5 list closed.
    EXPECT_FALSE(frames.fmeExchange55->edtCodes->isEnabled());
    EXPECT_FALSE(frames.fmeExchange2K->edtCodes->isEnabled());
    ChooseFormat(form, "Exchange 2000");
    EXPECT_FALSE(frames.fmeExchange55->edtCodes->isEnabled());
    EXPECT_TRUE(frames.fmeExchange2K->edtCodes->isEnabled());
    // The box is checked by now, so this click withdraws the choice and the list must be disabled
    // again.
    frames.fmeFormats->chkChoose->click();
    EXPECT_FALSE(frames.fmeExchange2K->edtCodes->isEnabled());
    f.ClickOk();
  }));

  TRef<TLoader> mdaemon = f.LoaderOfForm("TfrmMDaemon");
  EXPECT_TRUE(f.Run(mdaemon, [&](TfrmLoaderBase& form) {
    auto* group = Child<QGroupBox>(form, "rgSizeOrSubject");
    EXPECT_FALSE(group->isEnabled());
    ChooseFormat(form, "MDaemon");
    EXPECT_TRUE(group->isEnabled());
    f.ClickOk();
  }));
}

// With no format chosen, blocking is stored off whatever the box showed.
TEST(VendorForms, NetgearWithoutAChosenFormatStoresBlockingOff) {
  TFormsFixture f;
  TRef<TLoader> loader = f.LoaderOfForm("TfrmNetgear");
  auto& netgear = dynamic_cast<TNetgearLoader&>(*loader);
  // Both settings are put in the loader before the form opens, because the box loads checked and
  // enabled only with a format chosen.
  netgear.SetDefaultFormat("Netgear");
  netgear.SetEnableBlocking(true);
  EXPECT_TRUE(f.Run(loader, [&](TfrmLoaderBase& form) {
    auto& frame = *dynamic_cast<loader_forms::TfrmNetgear&>(form).fmeNetgear;
    EXPECT_TRUE(frame.chkEnable->isChecked());
    EXPECT_TRUE(frame.edtBlocked->isEnabled());
    // Withdrawing the format clears the blocking box as well as disabling it, and the text field
    // follows.
    dynamic_cast<loader_forms::TfrmNetgear&>(form).fmeFormats->chkChoose->click();
    EXPECT_FALSE(frame.chkEnable->isChecked());
    EXPECT_FALSE(frame.chkEnable->isEnabled());
    EXPECT_FALSE(frame.edtBlocked->isEnabled());
    f.ClickOk();
  }));
  EXPECT_FALSE(netgear.EnableBlocking());
  EXPECT_EQ(netgear.DefaultFormat(), "");
  // The form loses the switch but not its texts: the two default rules are still in the loader,
  // ready for when blocking is turned on again.
  EXPECT_EQ(netgear.Blocked().Count(), 2) << "the texts are kept";
}

}  // namespace
