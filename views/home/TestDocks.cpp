/*
 * Sets up a dock with a two-column result list and a task pad of named commands, and leaves the
 * common behaviour to TdckTallador. The constructor creates the list, Initialise fills the task
 * pad, and UpdateControls refreshes the locations and the pad after the base has updated. No rows
 * are supplied to the list here.
 */
#include "views/home/TestDocks.h"

#include <vector>

#include <QScrollBar>
#include <QVBoxLayout>

#include "controls/ComboBoxes.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"

TdckTest::TdckTest(QWidget* parent) : TdckTallador(parent), vewTest(new TQelView(pnlMiddle)) {
  setObjectName(QStringLiteral("dckTest"));
  vewTest->setObjectName(QStringLiteral("vewTest"));
  vewTest->setAccessibleName(QStringLiteral("Test results"));
  vewTest->setFocusPolicy(Qt::StrongFocus);
  vewTest->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll the results sideways"));
  vewTest->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the results"));
  TQelColumn* set = vewTest->Columns()->AddColumn();
  set->Header = "Test result set";
  set->Width = 300;
  TQelColumn* ratio = vewTest->Columns()->AddColumn();
  ratio->Header = "Pass ratio";
  ratio->Width = 100;
  // The cast is unchecked, so the base must give pnlMiddle a QVBoxLayout. The stretch of 1 lets
  // the list take the spare height.
  static_cast<QVBoxLayout*>(pnlMiddle->layout())->addWidget(vewTest, 1);
}

void TdckTest::Initialise() {
  struct TTestGroup {
    const char* name;
    std::vector<const char*> actions;
  };
  const TTestGroup groups[] = {
      {"Test scenarios", {"Execute tests"}},
      {"Results", {"Open results", "Save results", "Compare results", "Send by e-mail"}},
  };
  for (const TTestGroup& each : groups) {
    TQelGroup* group = padTasks->Groups().Add();
    group->Name = each.name;
    for (const char* action : each.actions) group->Actions.Add()->Name = action;
  }
  TdckTallador::Initialise();
}

void TdckTest::UpdateControls() {
  TdckTallador::UpdateControls();
  UpdateLocations();
  RefreshTaskpad();
}

void TdckTest::AddFixedLocations() {
  TdckTallador::AddFixedLocations();
  // GetLocationIndex answers 1, so this item has to be the second one, right after a single item
  // from the base.
  TQelComboItem* item = cboLocations->AddItem("Testing");
  item->Image = 1;
  item->Indent = 16;
}

void TdckTest::LocationSelected(int32_t index) {
  // Item 0 leads to the start page; choosing any other item leaves this dock as it is.
  if (index == 0) Navigator().GoHome();
}
