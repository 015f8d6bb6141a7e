/*
 * Drives the loader settings forms through their dialog and checks what the loader holds once the
 * dialog closes. Apart from the first test, which only asks which form names are known, the tests
 * take a loader from a TFormsFixture by registry index or form name and pass it to Run with a
 * callback. The callback works on the open form and ends with ClickOk, and Run's result tells
 * whether the dialog accepted. StoredBytes taken before and after compares a loader as a whole,
 * while single settings are read back through its accessors. Where no registry loader suits a
 * form, the test pairs the two in its own TLoaderClasses.
 */
#include "loader/forms/LoaderForms.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "controls/LoaderSettingsForms.h"
#include "foundation/widgets/QtStrings.h"
#include "loader/CustomLoaders.h"
#include "loader/forms/LoaderFormRegistry.h"
#include "loader/forms/LoaderFrames.h"
#include "tests/loader/forms/FormTesting.h"
#include "tests/views/ViewTesting.h"

namespace {

using form_testing::Child;
using form_testing::StoredBytes;
using form_testing::TFormsFixture;
using loader_forms::TfrmLoaderBase;

// The forms other libraries' loaders name, made elsewhere.
// Every form the registry names is made here.
const std::set<std::string> kFormsMadeElsewhere = {};

// The names of the form's controls that Tab reaches, from the dialog's OK
// button round; fails when Tab goes up the form rather than down.
std::vector<std::string> FormTabOrder(TFormsFixture& f, TfrmLoaderBase& form) {
  std::vector<std::string> names;
  // Starting at -1 lets a first control at the very top, y = 0, pass.
  int previous_top = -1;
  for (const std::string& name : view_testing::TabOrder(*f.dialog->btnOk)) {
    // The walk covers the whole dialog, so names not found inside the form, such as the dialog's
    // own buttons, are passed over.
    auto* control = form.findChild<QWidget*>(ToQString(name));
    if (!control) continue;
    // A widget's own position is relative to its parent frame, so tops are mapped to the form
    // before controls of different frames are compared. Equal tops pass, for controls side by
    // side: 10, 40, 40, 80 is accepted, while 10, 80, 40 fails at the last.
    const int top = control->mapTo(&form, QPoint(0, 0)).y();
    EXPECT_GE(top, previous_top) << name << " is reached after a control below it";
    // Moves on even after a failure, so that one jump is reported once: with tops 10, 80, 40, 60
    // only the 40 fails, not the 60 after it.
    previous_top = top;
    names.push_back(name);
  }
  return names;
}

TEST(LoaderForms, EveryFormTheRegistryNamesIsMadeByNameAndUnregisteredAtClose) {
  TFormsFixture f;
  // Loaders may share a form class; the set has each name checked once.
  std::set<std::string> named;
  for (int32_t i = 0; i < f.registry->Count(); ++i) named.insert(f.registry->GetFormClass(i));
  for (const std::string& form_class : named) {
    SCOPED_TRACE(form_class);
    EXPECT_EQ(HasLoaderSettingsForm(form_class), !kFormsMadeElsewhere.contains(form_class));
  }
  // The library's own list is checked too, since it can hold a form that the registry pairs with
  // no loader, as it does TfrmStream.
  for (const std::string_view name : loader_forms::LoaderFormNames()) {
    EXPECT_TRUE(HasLoaderSettingsForm(name)) << name;
  }
  // The names were just seen to be present, so their absence below shows that this call removed
  // them and not that they were never there.
  loader_forms::UnregisterLibraryForms();
  for (const std::string_view name : loader_forms::LoaderFormNames()) {
    EXPECT_FALSE(HasLoaderSettingsForm(name)) << name;
  }
}

// Every loader of the registry whose form this library makes opens in it and
// comes back byte for byte after OK, with a format chosen and a time zone
// outside the list. The first loader of each form also has its names, Tab
// order and picture checked.
TEST(LoaderForms, EveryLoaderLoadsAndSavesUnchangedInItsForm) {
  TFormsFixture f;
  // Serves twice: insert().second is true just for the first loader of a form, and the final size
  // tells how many different forms were opened.
  std::set<std::string> pictured;
  int32_t run = 0;
  for (int32_t i = 0; i < f.registry->Count(); ++i) {
    const std::string form_class = f.registry->GetFormClass(i);
    if (kFormsMadeElsewhere.contains(form_class)) continue;
    TRef<TLoader> loader = f.LoaderAt(i);
    SCOPED_TRACE(std::string(loader->ClassName()) + " in " + form_class);
    loader->SetTimezone("+05:30");
    // When a stored format is not matched, the list stands at entry 0, as the stale format test
    // shows. Choosing the last class instead makes a lost selection visible wherever a loader has
    // more than one format.
    if (auto* stream = dynamic_cast<TStreamLoader*>(loader.get())) {
      const TStreamFormatClasses& classes = stream->FormatClasses();
      stream->SetDefaultFormat(classes.NameOf(classes.GetClass(classes.Count() - 1)));
    }
    // Taken after the time zone and format are set, so the comparison at the end covers those two
    // values as well.
    const std::string before = StoredBytes(*loader);
    const bool first_of_form = pictured.insert(form_class).second;
    const bool ok = f.Run(loader, [&](TfrmLoaderBase& form) {
      // Dropping the four letters "Tfrm" and putting "frm" in front gives the object name:
      // "TfrmCustom" becomes "frmCustom".
      EXPECT_EQ(form.objectName().toStdString(), "frm" + form_class.substr(4));
      if (first_of_form) {
        QDialog& dialog = *f.dialog;
        EXPECT_EQ(view_testing::UnnamedControls(dialog), std::vector<std::string>{});
        const std::vector<std::string> order = FormTabOrder(f, form);
        EXPECT_FALSE(order.empty());
        // Forms derived from TfrmStream begin with the format list, the others with the time zone.
        // The list can take the focus here because a default format was set above; without one it
        // is disabled.
        EXPECT_EQ(order.front(), dynamic_cast<loader_forms::TfrmStream*>(&form) ? "cboFormats"
                                                                                : "cboTimeZone");
        EXPECT_FALSE(view_testing::SaveScreenshot(dialog, "loaders", form_class, QSize()).empty());
        // Every wrapped description shows whole at the dialog's size.
        for (QLabel* text : form.findChildren<QLabel*>(QStringLiteral("lblDescription"))) {
          if (!text->isVisible()) continue;
          // heightForWidth gives the height the wrapped text needs at the label's present width; a
          // label lower than that would cut off its last lines. Hidden labels are skipped above,
          // as their frames take no part in the layout.
          EXPECT_GE(text->height(), text->heightForWidth(text->width()))
              << ToStdString(text->text());
        }
      }
      f.ClickOk();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(StoredBytes(*f.dialog->Loader()), before);
    ++run;
  }
  // Keeps the loop from passing on an empty or much shortened registry: at least 91 loaders must
  // have gone through their forms.
  EXPECT_GT(run, 90);
  EXPECT_EQ(pictured.size(), loader_forms::LoaderFormNames().size() - 1)
      << "every form but TfrmStream has loaders";
}

TEST(LoaderForms, TheStreamFormEditsTheDefaultFormatAndAStaleOneIsCleared) {
  TFormsFixture f;
  TRef<TLoaderClasses> own = MakeRef<TLoaderClasses>();
  TRef<TLoader> loader = f.LoaderOfForm("TfrmCustom");
  // No loader of the registry uses TfrmStream itself, so a private registry pairs this loader's
  // class with it. The local reference keeps that registry alive through both runs.
  own->Add(&loader->ClassType(), "TfrmStream");
  f.dialog->SetLoaderClasses(own.get());
  auto& stream = dynamic_cast<TStreamLoader&>(*loader);
  stream.SetDefaultFormat("A Format No Longer Offered");
  const std::string first = stream.FormatClasses().NameOf(stream.FormatClasses().GetClass(0));
  const std::string second = stream.FormatClasses().NameOf(stream.FormatClasses().GetClass(1));
  EXPECT_TRUE(f.Run(loader, [&](TfrmLoaderBase& form) {
    auto& frame = *dynamic_cast<loader_forms::TfrmStream&>(form).fmeFormats;
    // The stored name matches none of the loader's classes, so the form opens as if none were
    // chosen: box clear, list disabled and resting on its first entry, yet still filled with every
    // format.
    EXPECT_FALSE(frame.chkChoose->isChecked());
    EXPECT_FALSE(frame.cboFormats->isEnabled());
    EXPECT_EQ(ToStdString(frame.cboFormats->currentText()), first);
    EXPECT_EQ(frame.cboFormats->count(), stream.FormatClasses().Count());
    f.ClickOk();
  }));
  EXPECT_EQ(stream.DefaultFormat(), "") << "unchecked: the format is detected";

  EXPECT_TRUE(f.Run(loader, [&](TfrmLoaderBase& form) {
    auto& frame = *dynamic_cast<loader_forms::TfrmStream&>(form).fmeFormats;
    // click() is used because it emits clicked() as a user's press would, which setChecked() does
    // not. The list has to become enabled before an entry is picked.
    frame.chkChoose->click();
    EXPECT_TRUE(frame.cboFormats->isEnabled());
    frame.cboFormats->setCurrentIndex(1);
    f.ClickOk();
  }));
  EXPECT_EQ(stream.DefaultFormat(), second);
}

TEST(LoaderForms, TimeZoneAndDateOrderAreStoredAsTyped) {
  TFormsFixture f;
  TRef<TLoader> loader = f.LoaderOfForm("TfrmDateFormat");
  loader->SetTimezone("+02:00");
  EXPECT_TRUE(f.Run(loader, [&](TfrmLoaderBase& form) {
    auto& date_form = dynamic_cast<loader_forms::TfrmDateFormat&>(form);
    QComboBox& zones = *date_form.fmeTimeZone->cboTimeZone;
    EXPECT_EQ(zones.count(), 26);
    EXPECT_EQ(zones.maxVisibleItems(), 13);
    EXPECT_EQ(zones.currentText(), QStringLiteral("+02:00"));
    // The index is asserted beside the text because an editable box can show text that belongs to
    // no entry; index 14 proves that the stored zone was found in the list.
    EXPECT_EQ(zones.currentIndex(), 14);
    zones.setEditText(QStringLiteral("-03:30"));
    date_form.fmeDateFormat->cboDateFormat->setEditText(QStringLiteral("M/D/Y"));
    f.ClickOk();
  }));
  EXPECT_EQ(loader->Timezone(), "-03:30");
  const TDateParser& parser = dynamic_cast<TDateFormatLoader&>(*loader).DateParser();
  // The indexes are zero-based places in the typed order, so "M/D/Y" puts the month at 0, the day
  // at 1 and the year at 2.
  EXPECT_EQ(parser.MonthIndex(), 0);
  EXPECT_EQ(parser.DayIndex(), 1);
  EXPECT_EQ(parser.YearIndex(), 2);
}

// A bad value anywhere leaves the whole loader as it was, the time zone
// typed before it too, and the dialog reports it.
TEST(LoaderForms, ABadValueStoresNothing) {
  // A null date_order or separator leaves that control as it was loaded, so each case carries
  // exactly one bad value.
  struct TCase {
    const char* what;
    const char* date_order;
    const char* separator;
    const char* message;
  };
  const TCase cases[] = {
      {"date order without a year", "D/M", nullptr,
       "Unable to determine the meaning of the date format 'D/M'"},
      {"separator code not hexadecimal", nullptr, "#zz", "'#zz' is not a valid integer value"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fixture for each case means the boxes counted below belong to this case alone.
    TFormsFixture f;
    TRef<TLoader> loader = f.LoaderOfForm("TfrmCustom");
    const std::string before = StoredBytes(*loader);
    EXPECT_FALSE(f.Run(loader, [&](TfrmLoaderBase& form) {
      auto& custom = dynamic_cast<loader_forms::TfrmCustom&>(form);
      custom.fmeTimeZone->cboTimeZone->setEditText(QStringLiteral("+04:00"));
      if (c.date_order) {
        custom.fmeDateFormat->cboDateFormat->setEditText(QString::fromLatin1(c.date_order));
      }
      if (c.separator) custom.fmeSeparator->edtSeparator->setText(QString::fromLatin1(c.separator));
      f.ClickOk();
    }));
    EXPECT_EQ(StoredBytes(*loader), before);
    // Asserted, not just expected, because the next line reads the first box.
    ASSERT_EQ(f.ui.boxes.size(), 1u);
    EXPECT_NE(f.ui.boxes[0].message.find(c.message), std::string::npos) << f.ui.boxes[0].message;
  }
}

TEST(LoaderForms, TheSeparatorShowsCodesAndFollowsItsChoice) {
  struct TCase {
    const char* stored;
    const char* shown;
    const char* selected;
  };
  // A tab shows as its hexadecimal code, $09. A typed "#" begins a character code, so a stored "#"
  // is shown as $23, its own code, to be read back as the same character. "||" matches none of the
  // named choices and falls to rbOther.
  const TCase loaded[] = {
      {"\t", "$09", "rbTab"}, {",", ",", "rbComma"}, {" ", " ", "rbSpace"},
      {"#", "$23", "rbOther"}, {"||", "||", "rbOther"},
  };
  for (const TCase& c : loaded) {
    SCOPED_TRACE(std::string("stored '") + c.stored + "'");
    TFormsFixture f;
    TRef<TLoader> loader = f.LoaderOfForm("TfrmCustom");
    dynamic_cast<TCustomBaseLoader&>(*loader).SetSeparator(c.stored);
    EXPECT_TRUE(f.Run(loader, [&](TfrmLoaderBase& form) {
      auto& frame = *dynamic_cast<loader_forms::TfrmCustom&>(form).fmeSeparator;
      EXPECT_EQ(frame.edtSeparator->text().toStdString(), c.shown);
      EXPECT_TRUE(Child<QRadioButton>(frame, c.selected)->isChecked());
      EXPECT_EQ(PendingModalScripts(), 0) << "loading opened no entry";
      f.ClickOk();
    }));
    // OK reads the shown text back, so this checks both directions: "\t" is shown as "$09" and
    // must be stored as "\t" again.
    EXPECT_EQ(dynamic_cast<TCustomBaseLoader&>(*loader).Separator(), c.stored);
  }
}

TEST(LoaderForms, ChoosingASeparatorSetsItsTextAndOtherAsksForOne) {
  TFormsFixture f;
  TRef<TLoader> loader = f.LoaderOfForm("TfrmCustom");
  auto& custom_loader = dynamic_cast<TCustomBaseLoader&>(*loader);
  EXPECT_TRUE(f.Run(loader, [&](TfrmLoaderBase& form) {
    auto& frame = *dynamic_cast<loader_forms::TfrmCustom&>(form).fmeSeparator;
    frame.Item(loader_forms::TSeparatorChoice::Tab)->click();
    // The choice writes the tab as "#9" where loading writes "$09"; both forms are read as the
    // same character.
    EXPECT_EQ(frame.edtSeparator->text(), QStringLiteral("#9"));
    EXPECT_TRUE(frame.Item(loader_forms::TSeparatorChoice::Tab)->isChecked());
    f.ClickOk();
  }));
  EXPECT_EQ(custom_loader.Separator(), "\t");

  // Cancelling comes first on purpose of order: the loader still holds the tab then, which both
  // passes start from. Were OK first, the loader would already hold "|" when the cancelled pass
  // expects "$09".
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "entry OK" : "entry cancelled");
    EXPECT_TRUE(f.Run(loader, [&](TfrmLoaderBase& form) {
      auto& frame = *dynamic_cast<loader_forms::TfrmCustom&>(form).fmeSeparator;
      // The script must be queued before the click below, because choosing Other opens the modal
      // entry at once. The text is typed in both passes, so the cancelled one shows that it is
      // thrown away.
      PushModalScript([&](QDialog& entry) {
        EXPECT_EQ(entry.windowTitle(), QStringLiteral("Format Separator Entry"));
        Child<QLineEdit>(entry, "edtSepDlg")->setText(QStringLiteral("#7C"));
        if (ok) {
          EXPECT_EQ(view_testing::UnnamedControls(entry), std::vector<std::string>{});
          EXPECT_FALSE(
              view_testing::SaveScreenshot(entry, "loaders", "dlgSeparator", QSize()).empty());
        }
        Child<QPushButton>(entry, ok ? "btnOk" : "btnCancel")->click();
      });
      frame.Item(loader_forms::TSeparatorChoice::Other)->click();
      EXPECT_EQ(frame.edtSeparator->text(), ok ? QStringLiteral("#7C") : QStringLiteral("$09"));
      f.ClickOk();
    }));
    // "#7C" is hexadecimal 7C, decimal 124, the character "|".
    EXPECT_EQ(custom_loader.Separator(), ok ? "|" : "\t");
  }
}

}  // namespace

namespace {

// A loader without a field map paired with the custom form: the map's
// frames are hidden and the rest is edited.
TEST(LoaderForms, TheCustomFormOfALoaderWithoutAFieldMapHidesItsFrames) {
  TFormsFixture f;
  TRef<TLoaderClasses> own = MakeRef<TLoaderClasses>();
  TRef<TLoader> plain = f.LoaderOfForm("TfrmDateFormat");
  // The case rests on this loader having no field map. Were it a TCustomBaseLoader, the hidden
  // frames expected below would be the wrong result, so the test stops here.
  ASSERT_EQ(dynamic_cast<TCustomBaseLoader*>(plain.get()), nullptr);
  own->Add(&plain->ClassType(), "TfrmCustom");
  f.dialog->SetLoaderClasses(own.get());
  EXPECT_TRUE(f.Run(plain, [&](TfrmLoaderBase& form) {
    auto& custom = dynamic_cast<loader_forms::TfrmCustom&>(form);
    EXPECT_FALSE(custom.fmeIndices->isVisible());
    EXPECT_FALSE(custom.fmeSeparator->isVisible());
    custom.fmeTimeZone->cboTimeZone->setEditText(QStringLiteral("+01:00"));
    f.ClickOk();
  }));
  EXPECT_EQ(plain->Timezone(), "+01:00");
}

}  // namespace
