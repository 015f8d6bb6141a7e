/*
 * Checks what callers get from the user-interface services when nobody can answer, and which boxes
 * the message helpers put up. The headless cases call a services object directly, while the others
 * install the recording double just by constructing it. That installation is global and lasts for
 * the double's scope; its destructor puts the previous services back, so a test sees the headless
 * ones again only after the scope ends.
 */
#include "foundation/support/UiServices.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvParameters.h"
#include "foundation/support/AdvSystem.h"
#include "tests/foundation/support/UiTesting.h"

namespace {

using support_testing::TRecordingUiServices;

TEST(UiServices, HeadlessNeverConsents) {
  struct Case {
    TMsgDlgButtons buttons;
    TModalResult answer;
  };
  // A refusing button wins wherever it stands, so OK, Cancel, Yes gives Cancel. Yes with OK gives
  // OK, a set that offers only agreeing or repeating buttons gives None, and an empty set still
  // gives OK.
  const Case cases[] = {
      {{TMsgDlgBtn::OK}, TModalResult::OK},
      {{TMsgDlgBtn::Yes, TMsgDlgBtn::No}, TModalResult::No},
      {{TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Cancel}, TModalResult::Cancel},
      {{TMsgDlgBtn::OK, TMsgDlgBtn::Cancel, TMsgDlgBtn::Yes}, TModalResult::Cancel},
      {{TMsgDlgBtn::Yes, TMsgDlgBtn::OK}, TModalResult::OK},
      {{TMsgDlgBtn::Abort, TMsgDlgBtn::Retry, TMsgDlgBtn::Ignore}, TModalResult::Abort},
      {{TMsgDlgBtn::Yes, TMsgDlgBtn::YesToAll, TMsgDlgBtn::NoToAll}, TModalResult::NoToAll},
      {{TMsgDlgBtn::Yes, TMsgDlgBtn::YesToAll, TMsgDlgBtn::All}, TModalResult::None},
      {{TMsgDlgBtn::Retry, TMsgDlgBtn::Ignore}, TModalResult::None},
      {{}, TModalResult::OK},
  };
  THeadlessUiServices headless;
  for (const Case& c : cases) {
    // The trace is the number of the expected answer, so rows that expect the same result look
    // alike in a failure message.
    SCOPED_TRACE(static_cast<int>(c.answer));
    EXPECT_EQ(headless.MessageBox("Delete?", TMsgDlgType::Confirmation, c.buttons, 7), c.answer);
  }
  EXPECT_EQ(headless.BrowseForFolder(0, TFolderRequest{"Pick", "/tmp", "", false, true}), "");
  EXPECT_FALSE(headless.OpenDocument("/etc/hostname"));
  EXPECT_EQ(headless.DroppedFileCount(1), 0);
  EXPECT_EQ(headless.DroppedFile(1, 0), "");
  int32_t width = -1;
  int32_t height = -1;
  EXPECT_FALSE(headless.ScreenSize(width, height));
}

TEST(UiServices, EscapeAnswersCancelThenNoThenOK) {
  EXPECT_EQ(CancelResultOf({TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Cancel}),
            TModalResult::Cancel);
  EXPECT_EQ(CancelResultOf({TMsgDlgBtn::Yes, TMsgDlgBtn::No}), TModalResult::No);
  EXPECT_EQ(CancelResultOf({TMsgDlgBtn::OK}), TModalResult::OK);
  // Abort does not count as an escape here, although the headless services do answer Abort when it
  // is offered with Retry and Ignore.
  EXPECT_EQ(CancelResultOf({TMsgDlgBtn::Abort, TMsgDlgBtn::Retry}), TModalResult::None);
}

TEST(UiServices, InstalledServicesAnswerAndAreRemovedAgain) {
  EXPECT_EQ(SystemScreenResolution(), "0x0");
  {
    TRecordingUiServices recording;
    EXPECT_EQ(&UiServices(), &recording);
    // The screen size of the system support and the engines' idle callback
    // reach whatever is installed.
    EXPECT_EQ(SystemScreenResolution(), "1280x1024");
    const auto idle = UiIdleEvent();
    idle();
    idle();
    EXPECT_EQ(recording.idles, 2);
  }
  EXPECT_EQ(SystemScreenResolution(), "0x0");
  // A dynamic_cast on the address gives null for any other type, so the check fails instead of
  // throwing.
  EXPECT_NE(dynamic_cast<THeadlessUiServices*>(&UiServices()), nullptr);
}

TEST(AdvMessageBoxes, ShowTheirKindAndButtons) {
  TRecordingUiServices ui;
  ShowInformation("Done.", 12);
  // The queue of answers stays empty in this test, so each box returns the current value of this
  // field and it must be set before the call.
  ui.answer = TModalResult::No;
  EXPECT_FALSE(Confirm("Overwrite?", 0));
  ui.answer = TModalResult::Yes;
  EXPECT_TRUE(Confirm("Overwrite?", 0));
  ui.answer = TModalResult::Cancel;
  EXPECT_EQ(ConfirmCancel("Save changes?", 3), TModalResult::Cancel);

  // This has to stop the test, because the lines below index the vector up to element 3.
  ASSERT_EQ(ui.boxes.size(), 4u);
  EXPECT_EQ(ui.boxes[0].message, "Done.");
  EXPECT_EQ(ui.boxes[0].kind, TMsgDlgType::Information);
  EXPECT_EQ(ui.boxes[0].buttons, TMsgDlgButtons{TMsgDlgBtn::OK});
  EXPECT_EQ(ui.boxes[0].help_context, 12);
  EXPECT_EQ(ui.boxes[1].kind, TMsgDlgType::Confirmation);
  EXPECT_EQ(ui.boxes[1].buttons, (TMsgDlgButtons{TMsgDlgBtn::Yes, TMsgDlgBtn::No}));
  EXPECT_EQ(ui.boxes[3].buttons,
            (TMsgDlgButtons{TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Cancel}));
  EXPECT_EQ(ui.boxes[3].help_context, 3);
}

TEST(AdvMessageBoxes, ShowExceptionShowsTheReasonAlone) {
  TRecordingUiServices ui;
  auto owner = MakeRef<TAdvParameters>();
  try {
    owner->Error("Load", "The file is damaged.");
  } catch (const std::exception& e) {
    ShowException(e);
  }
  // A plain exception has no separate reason, so its what() text is the message.
  ShowException(std::runtime_error("disk full"));
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].message, "The file is damaged.");
  EXPECT_EQ(ui.boxes[0].kind, TMsgDlgType::Information);
  EXPECT_EQ(ui.boxes[0].help_context, 0);
  EXPECT_EQ(ui.boxes[1].message, "disk full");
}

}  // namespace
