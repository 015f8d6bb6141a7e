/*
 * Drives the loader forms' edit dialogs through their actions, buttons and links, and checks both
 * the shown cells and the values handed back. A small list dialog covers paste, copy and sorting;
 * the index and field editors are opened from their frames' Properties button. Those editors open
 * a property dialog in turn, so each script is pushed before the click or trigger that shows its
 * dialog, and an outer script pushes the inner ones. Changes pass from the property dialog to the
 * editor, then to the frame and, for the indexes, to the loader once the form is accepted.
 */
#include "loader/forms/EditDialogs.h"

#include <string>
#include <vector>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "controls/QelColumns.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/widgets/QtStrings.h"
#include "loader/CustomLoaders.h"
#include "loader/forms/LoaderForms.h"
#include "loader/forms/LoaderFrames.h"
#include "tests/loader/forms/FormTesting.h"
#include "tests/views/ViewTesting.h"

namespace {

using form_testing::Child;
using loader_forms::TdlgEdit;
using TTexts = std::vector<std::string>;

// A plain list of texts: pasted pieces are appended.
class TTextListDialog : public TdlgEdit {
 public:
  using TdlgEdit::TdlgEdit;
  // Paste calls this once for each piece it splits off, so a dialog decides for itself what a
  // pasted text becomes.
  void AddText(const std::string& text) override { texts.push_back(text); }
  TTexts texts;

 protected:
  int32_t RowCount() const override { return static_cast<int32_t>(texts.size()); }
  std::string CellText(int32_t row, int32_t) const override {
    return texts[static_cast<std::size_t>(row)];
  }
};

// Takes the position in the view, not the row of the data: after a sort the two differ. Cells are
// joined with " | ", so two columns read as "Date | 4" plus the link markup.
std::string CellsOf(TQelView& view, int32_t shown) {
  const TQelItem& item = view.GetItem(shown);
  std::string cells;
  for (int32_t i = 0; i < item.Captions()->Count(); ++i) {
    cells += (i ? " | " : "") + item.Captions()->GetString(i);
  }
  return cells;
}

TEST(EditDialogs, PasteSplitsTheClipboardAndCopyJoinsSelectedOrAllRows) {
  TLifePtr<TTextListDialog> dialog = CreateInitialised<TTextListDialog>();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit"));
  QClipboard& clipboard = *QGuiApplication::clipboard();
  clipboard.setText(QStringLiteral("kept"));
  dialog->CopyToClipboard();
  EXPECT_EQ(clipboard.text(), QStringLiteral("kept")) << "an empty list copies nothing";

  // Blanks, commas and line ends all split. The empty line, the comma that opens the last line and
  // the blank that ends it would each add an empty row if empty pieces were kept; four texts
  // remain.
  clipboard.setText(QStringLiteral("10 9,alpha\r\n\r\n,beta "));
  dialog->actPaste->trigger();
  EXPECT_EQ(dialog->texts, (TTexts{"10", "9", "alpha", "beta"}));
  EXPECT_EQ(dialog->vewValues->ItemCount(), 4);
  EXPECT_EQ(dialog->vewValues->Columns()->GetColumn(0)->Footer, "Total: 4");

  // With nothing selected, copy takes the whole list, and the last row ends with a line break too.
  dialog->vewValues->ClearSelection(false);
  dialog->actCopy->trigger();
  EXPECT_EQ(clipboard.text(), QStringLiteral("10\n9\nalpha\nbeta\n"));
  // Rows count from 0, so 1 and 3 are "9" and "beta".
  dialog->vewValues->Select(1);
  dialog->vewValues->Select(3);
  dialog->CopyToClipboard();
  EXPECT_EQ(clipboard.text(), QStringLiteral("9\nbeta\n"));

  // A header click sorts, numbers as numbers.
  TQelView& view = *dialog->vewValues;
  // Compared as text, "10" would come before "9".
  view.OnColumnClick(&view, view.Columns()->GetColumn(0));
  TTexts shown;
  for (int32_t row = 0; row < view.ItemCount(); ++row) shown.push_back(CellsOf(view, row));
  EXPECT_EQ(shown, (TTexts{"9", "10", "alpha", "beta"}));
}

// The index editor of the custom form: 22 rows, a link per index; a value
// that is not a number becomes -1; the frame takes the copy back on OK only.
TEST(EditDialogs, TheIndexEditorEditsACopyThroughThePropertyEditor) {
  // Both runs make the same edits and differ only in the button that closes the index editor.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    form_testing::TFormsFixture f;
    TRef<TLoader> loader = f.LoaderOfForm("TfrmCustom");
    auto& custom = dynamic_cast<TCustomBaseLoader&>(*loader);
    custom.SetIndex(TIndexAttribute::Date, 4);
    custom.SetIndex(TIndexAttribute::Site, -1);
    EXPECT_TRUE(f.Run(loader, [&](loader_forms::TfrmLoaderBase& form) {
      auto& frame = *dynamic_cast<loader_forms::TfrmCustom&>(form).fmeIndices;
      // The click on btnProperties returns only when the editor has closed, so the script that
      // works the editor must be waiting before it.
      PushModalScript([&](QDialog& editor) {
        auto& indices = dynamic_cast<loader_forms::TdlgIndices&>(editor);
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Index Editor"));
        TQelView& view = *indices.vewValues;
        ASSERT_EQ(view.ItemCount(), 22);
        EXPECT_EQ(CellsOf(view, 0), "Date | <b><a Edit>4</a></b>");
        EXPECT_EQ(CellsOf(view, 21), "HTTPMethod | <b><a Edit>-1</a></b>");
        for (QAction* hidden : {indices.actAdd, indices.actDelete, indices.actCopy,
                                indices.actPaste}) {
          EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
        }
        if (ok) {
          EXPECT_EQ(view_testing::UnnamedControls(editor), std::vector<std::string>{});
          EXPECT_FALSE(
              view_testing::SaveScreenshot(editor, "loaders", "dlgIndices", QSize()).empty());
        }
        // The date by F2's action, the site by its link.
        PushModalScript([&](QDialog& property) {
          EXPECT_EQ(property.windowTitle(), QStringLiteral("Property Editor"));
          EXPECT_EQ(Child<QLineEdit>(property, "edtKey")->text(), QStringLiteral("Date"));
          EXPECT_EQ(Child<QLineEdit>(property, "edtLast")->text(), QStringLiteral("4"));
          auto* value = Child<QLineEdit>(property, "edtValue");
          EXPECT_EQ(value->text(), QStringLiteral("4"));
          EXPECT_EQ(property.focusWidget(), value);
          EXPECT_TRUE(Child<QLineEdit>(property, "edtKey")->isReadOnly());
          if (ok) {
            EXPECT_EQ(view_testing::UnnamedControls(property), std::vector<std::string>{});
            // The order is followed from the value box, which also has the focus at the start; the
            // two boxes that only show text come after the buttons.
            EXPECT_EQ(view_testing::TabOrder(*value),
                      (std::vector<std::string>{"edtValue", "btnOk", "btnCancel", "edtKey",
                                                "edtLast"}));
            EXPECT_FALSE(
                view_testing::SaveScreenshot(property, "loaders", "dlgField", QSize()).empty());
          }
          value->setText(QStringLiteral("four"));
          Child<QPushButton>(property, "btnOk")->click();
        });
        view.SetItemIndex(0);
        indices.actEdit->trigger();
        // The editor shows the new value at once, in its own copy; the Cancel run proves that the
        // loader's 4 is untouched by it.
        EXPECT_EQ(CellsOf(view, 0), "Date | <b><a Edit>-1</a></b>");
        PushModalScript([&](QDialog& property) {
          EXPECT_EQ(Child<QLineEdit>(property, "edtKey")->text(), QStringLiteral("Site"));
          Child<QLineEdit>(property, "edtValue")->setText(QStringLiteral("12"));
          Child<QPushButton>(property, "btnOk")->click();
        });
        // The attribute's enum value serves as the row number here, so the rows must stay in the
        // order of TIndexAttribute.
        view.OnLink(&view, static_cast<int32_t>(TIndexAttribute::Site), "Edit");
        Child<QPushButton>(editor, ok ? "btnOk" : "btnCancel")->click();
      });
      frame.btnProperties->click();
      // None left means that the editor and both property dialogs did open. A script left over
      // would run in the next dialog shown, and the checks inside it would be missed here.
      EXPECT_EQ(PendingModalScripts(), 0);
      // The form itself is accepted in both runs, so a value that stays unchanged is due to the
      // editor's Cancel alone.
      f.ClickOk();
    }));
    // After OK the date goes from 4 to -1, because "four" is no number, and the site from -1 to
    // 12; after Cancel both keep what was set before the run.
    EXPECT_EQ(custom.GetIndex(TIndexAttribute::Date), ok ? -1 : 4);
    EXPECT_EQ(custom.GetIndex(TIndexAttribute::Site), ok ? 12 : -1);
  }
}

TEST(EditDialogs, TheFieldEditorTakesNamesAsTypedAndEscapesLabels) {
  TLifePtr<loader_forms::TfmeFields> frame =
      CreateInitialised<loader_forms::TfmeFields>(nullptr);
  // Labels and field names are paired by position: "[user]" belongs to the first label, "logDate"
  // to the second.
  frame->SetFields({"User & <Group>", "Date"}, {"[user]", "logDate"});
  PushModalScript([&](QDialog& editor) {
    auto& fields = dynamic_cast<loader_forms::TdlgFields&>(editor);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Field Editor"));
    TQelView& view = *fields.vewValues;
    ASSERT_EQ(view.ItemCount(), 2);
    // Cells carry markup, as the link in the second one shows, so a label's own "&", "<" and ">"
    // must be escaped or they would be read as tags.
    EXPECT_EQ(CellsOf(view, 0), "User &amp; &lt;Group&gt; | <b><a Edit>[user]</a></b>");
    EXPECT_EQ(view.Columns()->GetColumn(1)->Header, "Field Name");
    EXPECT_EQ(view_testing::UnnamedControls(editor), std::vector<std::string>{});
    EXPECT_FALSE(view_testing::SaveScreenshot(editor, "loaders", "dlgFields", QSize()).empty());
    PushModalScript([&](QDialog& property) {
      // A text that is no number is kept here, where the index editor would turn it into -1.
      Child<QLineEdit>(property, "edtValue")->setText(QStringLiteral("cs-username"));
      Child<QPushButton>(property, "btnOk")->click();
    });
    view.SetItemIndex(0);
    fields.actEdit->trigger();
    Child<QPushButton>(editor, "btnOk")->click();
  });
  frame->btnProperties->click();
  EXPECT_EQ(frame->Values(), (TTexts{"cs-username", "logDate"}));
  // The labels come back unescaped: escaping belongs to the shown cell and must not reach the
  // frame's data.
  EXPECT_EQ(frame->Labels(), (TTexts{"User & <Group>", "Date"}));
  // No fixture clears the scripts in this test, so one that never ran would otherwise pass into a
  // later test.
  ClearModalScripts();
}

}  // namespace
