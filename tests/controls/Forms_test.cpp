/*
 * Covers the life cycle of forms, the modal run of dialogs, and the enabled and busy states of
 * frames. Recording subclasses write down the virtual calls they receive, so the tests can compare
 * both the order and the number of calls. Objects are made through CreateInitialised, except the
 * plain form in the error test. The cursor test relies on Qt's application-wide stack of override
 * cursors and must leave it as it found it.
 */
#include "controls/Forms.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/Dialogs.h"
#include "controls/Frames.h"
#include "controls/QelView.h"
#include "foundation/widgets/ModalRunners.h"

namespace {

// A list view stand-in: any widget with the AlwaysSelected property.
class TFakeView : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool AlwaysSelected MEMBER always_selected)
 public:
  using QWidget::QWidget;
  // Starts false, so a true value found later must have been written by the form.
  bool always_selected = false;
};

class TRecordingForm : public TfrmParent {
 public:
  explicit TRecordingForm(std::vector<std::string>* log) : log_(log) {
    // Sits one level down, inside a plain widget, so the form has to search deeper than its direct
    // children. Qt's parent ownership deletes both views.
    view = new TFakeView(new QWidget(this));
    list = new TQelView(this);
  }
  TFakeView* view;
  TQelView* list;

 protected:
  void Initialise() override {
    TfrmParent::Initialise();
    log_->push_back("Initialise");
  }
  void Finalise() override { log_->push_back("Finalise"); }

 private:
  // Not owned; it must outlive the form, which still writes to it in Finalise.
  std::vector<std::string>* log_;
};

TEST(Forms, RunTheSubclassInitialiseAndFinaliseOnce) {
  // Declared outside the block so that it can be read after the form is destroyed: calls repeated
  // by the destructor would show up as extra entries.
  std::vector<std::string> log;
  {
    auto form = CreateInitialised<TRecordingForm>(&log);
    form->FormCreate();
    EXPECT_TRUE(form->view->always_selected);
    EXPECT_TRUE(form->list->AlwaysSelected);
    form->FormDestroy();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"Initialise", "Finalise"}));
}

TEST(Forms, ErrorNamesTheFormClassAndMethod) {
  TfrmParent form;
  try {
    form.Error("Load", "broken");
    FAIL();
  } catch (const EForm& error) {
    EXPECT_STREQ(error.what(), "(TfrmParent.Load): broken");
  }
}

class TRecordingDialog : public TdlgTallador {
 public:
  std::vector<std::string> calls;
  void LoadControls() override { calls.push_back("Load"); }
  void UpdateControls() override { calls.push_back("Update"); }
  void SaveControls() override { calls.push_back("Save"); }
};

TEST(Dialogs, ExecuteSavesOnlyWhenClosedWithOk) {
  const struct {
    bool ok;
    bool answer;
    std::vector<std::string> calls;
  } cases[] = {
      {true, true, {"Load", "Update", "Save"}},
      {false, false, {"Load", "Update"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ok ? "OK" : "Cancel");
    auto dialog = CreateInitialised<TRecordingDialog>();
    QPushButton* button = c.ok ? dialog->btnOk : dialog->btnCancel;
    // Queued before Execute, which does not return until the dialog is closed; the click is what
    // closes it.
    PushModalScript([button](QDialog&) { button->click(); });
    EXPECT_EQ(dialog->Execute(), c.answer);
    EXPECT_EQ(dialog->calls, c.calls);
  }
}

TEST(Frames, EnablingReachesDirectChildrenOnly) {
  auto frame = CreateInitialised<TfmeTallador>();
  auto* child = new QWidget(frame.get());
  auto* grandchild = new QWidget(child);
  auto* disabled_by_hand = new QWidget(child);
  disabled_by_hand->setEnabled(false);

  frame->SetEnabled(false);
  // Qt sets this attribute on a widget disabled explicitly. The grandchild lacks it and is
  // disabled only through its parent, so it comes back by itself, while the widget disabled by
  // hand stays off.
  EXPECT_TRUE(child->testAttribute(Qt::WA_ForceDisabled));
  EXPECT_FALSE(grandchild->testAttribute(Qt::WA_ForceDisabled));
  EXPECT_FALSE(grandchild->isEnabled());

  frame->SetEnabled(true);
  EXPECT_TRUE(child->isEnabled());
  EXPECT_TRUE(grandchild->isEnabled());
  EXPECT_FALSE(disabled_by_hand->isEnabled());
}

TEST(Frames, BusyCursorIsBalanced) {
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  // A cursor other than the busy one lies underneath, so one restore too many or too few becomes
  // visible.
  QApplication::setOverrideCursor(Qt::IBeamCursor);
  {
    auto frame = CreateInitialised<TfmeTallador>();
    EXPECT_FALSE(frame->GetBusy());
    frame->SetBusy(true);
    // The repeated call must not push a second cursor: a single SetBusy(false) has to bring the
    // I-beam back.
    frame->SetBusy(true);
    EXPECT_TRUE(frame->GetBusy());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    frame->SetBusy(false);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    frame->SetBusy(true);
  }
  // A frame destroyed while busy gives its cursor back.
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
  // Removes the test's own cursor, leaving the stack empty as the first assertion demands.
  QApplication::restoreOverrideCursor();
}

}  // namespace

#include "Forms_test.moc"
