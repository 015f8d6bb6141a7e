/*
 * Checks how a start of the program hands its request to a window that is already open under the
 * same name. The first test feeds messages straight to Receive; the others go through the local
 * socket, several of them with a probe program as the second start. The owner answers inside
 * ProcessMessages on the test's own thread, so a test has to pump messages before it waits for its
 * probe to end. The probe's exit code then tells what became of the request.
 */
#include "app/Automations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/objects/AdvExceptions.h"
#include "platform/Files.h"
#include "platform/LocalSockets.h"
#include "platform/Processes.h"

namespace {

// A window name of this test run alone, so parallel runs never meet.
std::string UniqueName(const char* what) {
  return std::string("Tallador test ") + what + " " + std::to_string(platform::ProcessId());
}

platform::ProcessHandle StartProbe(const std::vector<std::string>& arguments) {
  platform::ProcessHandle pid = 0;
  // EXPECT does not stop the test: after a failed start the handle returned is still the initial
  // 0.
  EXPECT_EQ(platform::StartProcess(TALLADOR_INSTANCE_PROBE, arguments, pid), 0);
  return pid;
}

int ExitCodeOf(platform::ProcessHandle pid) {
  platform::ProcessStatus status;
  EXPECT_EQ(platform::WaitProcess(pid, status), 0);
  // A probe that did not exit by itself, for instance one ended by a signal, gives -1, which
  // matches none of the codes the tests expect.
  return status.exited ? status.exit_code : -1;
}

TEST(Automations, ReceivesEachMessageByItsHandler) {
  TRef<TAutomation> window(new TAutomation());
  std::vector<std::string> calls;
  struct Case {
    uint32_t message;
    bool bound;
    uint32_t result;
    const char* call;
  };
  // With its handler bound, a message is answered 1, except kActivate, which calls its handler and
  // still answers 0. Without a handler the answer is 0, and so it is for 1028, which reaches no
  // handler although all four are bound.
  const Case cases[] = {
      {TAutomation::kRunTask, true, 1, "task:id"},
      {TAutomation::kRunTask, false, 0, ""},
      {TAutomation::kOpenStorage, true, 1, "storage:id"},
      {TAutomation::kActivate, true, 0, "activate"},
      {TAutomation::kEndSession, true, 1, "end"},
      {TAutomation::kEndSession, false, 0, ""},
      {1028, true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    calls.clear();
    // The window is shared by all cases, so the handlers are cleared each time; else the second
    // case, kRunTask unbound, would still call the handler of the first.
    window->OnRunTask = nullptr;
    window->OnOpenStorage = nullptr;
    window->OnActivate = nullptr;
    window->OnEndSession = nullptr;
    if (c.bound) {
      window->OnRunTask = [&](TAdvObject*, const std::string& t) { calls.push_back("task:" + t); };
      window->OnOpenStorage = [&](TAdvObject*, const std::string& t) {
        calls.push_back("storage:" + t);
      };
      window->OnActivate = [&](TAdvObject*) { calls.push_back("activate"); };
      window->OnEndSession = [&](TAdvObject*) { calls.push_back("end"); };
    }
    TMessageRecord record;
    record.message = c.message;
    record.text = "id";
    window->Receive(record);
    EXPECT_EQ(record.result, c.result);
    EXPECT_EQ(calls.empty() ? "" : calls[0], c.call);
  }
}

TEST(Automations, ASecondStartForwardsAStoragePathByteForByte) {
  const std::string name = UniqueName("storage");
  TRef<TAutomation> owner(new TAutomation());
  owner->SetName(name);
  owner->Acquire();
  // Find has to report no owner before this window opens under the name; both steps run between
  // Acquire and Release.
  owner->Find();
  ASSERT_FALSE(owner->Exists());
  owner->Open();
  owner->Release();
  std::vector<std::string> opened;
  owner->OnOpenStorage = [&](TAdvObject* sender, const std::string& text) {
    EXPECT_EQ(sender, owner.get());
    opened.push_back(text);
  };
  // UTF-8 and a byte that is no character at all: both arrive unchanged.
  const std::string path = "/home/\xC3\xA9l\xC3\xA8ve/Stor\xE9" "ages/Web \xE2\x82\xAC.Storage";
  const platform::ProcessHandle probe = StartProbe({name, "storage", path});
  // Stops at the first text received, and after 100 rounds at the latest, so a probe that never
  // connects cannot keep this loop running.
  for (int step = 0; step < 100 && opened.empty(); ++step) owner->ProcessMessages(100);
  EXPECT_EQ(ExitCodeOf(probe), 1);  // forwarded, answered 1
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], path);
}

TEST(Automations, AReceiverThatRaisesStillAnswersAndRaisesAfterwards) {
  const std::string name = UniqueName("raises");
  TRef<TAutomation> owner(new TAutomation());
  owner->SetName(name);
  owner->Open();
  owner->OnRunTask = [](TAdvObject*, const std::string&) {
    throw EAdvanced("QueueTask", "no tasks module");
  };
  const platform::ProcessHandle probe = StartProbe({name, "task", "0123456789ABCDEF"});
  bool raised = false;
  // The handler's exception leaves through ProcessMessages, so it is caught inside the loop. The
  // probe's exit code 1 below shows that the answer went out all the same.
  for (int step = 0; step < 100 && !raised; ++step) {
    try {
      owner->ProcessMessages(100);
    } catch (const EAdvanced& e) {
      raised = true;
      EXPECT_NE(std::string(e.what()).find("no tasks module"), std::string::npos);
    }
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(ExitCodeOf(probe), 1);  // the sender got its answer and ended normally
}

TEST(Automations, SimultaneousStartsEndWithOneOwner) {
  const std::string name = UniqueName("race");
  constexpr int kStarts = 6;
  std::vector<platform::ProcessHandle> probes;
  for (int i = 0; i < kStarts; ++i) {
    // The last argument is the number of other starts, 5 of the 6, which the winner is expected to
    // hear from.
    probes.push_back(StartProbe({name, "activate", "", std::to_string(kStarts - 1)}));
  }
  int owners = 0;
  int forwarded = 0;
  for (platform::ProcessHandle probe : probes) {
    const int code = ExitCodeOf(probe);
    // A code from 100 up marks the probe that became the owner, with the starts that reached it
    // added: here 100 + 5 = 105. A probe that forwarded its request ends with 1.
    if (code >= 100) {
      ++owners;
      EXPECT_EQ(code, 100 + kStarts - 1);  // every other start reached the owner
    } else {
      EXPECT_EQ(code, 1);
      ++forwarded;
    }
  }
  EXPECT_EQ(owners, 1);
  EXPECT_EQ(forwarded, kStarts - 1);
}

TEST(Automations, AStaleSocketIsRemovedAndTheWindowOpens) {
  const std::string name = UniqueName("stale");
  TRef<TAutomation> window(new TAutomation());
  window->SetName(name);
  // A window that ended without closing leaves its socket file behind.
  platform::SocketHandle left = platform::kInvalidSocket;
  ASSERT_EQ(platform::ListenLocal(window->SocketPath(), 1, left), 0);
  // Closing the handle does not remove the socket's file, which gives the leftover that Find must
  // see through.
  platform::CloseSocket(left);
  window->Acquire();
  window->Find();
  EXPECT_FALSE(window->Exists());
  window->Open();
  window->Release();
  EXPECT_TRUE(window->Exists());
  window->Close();
  // ENOENT means there was nothing left to remove: Close had already taken the file away.
  EXPECT_EQ(platform::RemoveLocalSocket(window->SocketPath()), ENOENT);
}

TEST(Automations, RefusesTextsOutOfBounds) {
  const std::string name = UniqueName("bounds");
  TRef<TAutomation> owner(new TAutomation());
  owner->SetName(name);
  owner->Open();
  int calls = 0;
  owner->OnRunTask = [&](TAdvObject*, const std::string&) { ++calls; };

  // A frame announcing more than 64 KiB is dropped unread and unanswered.
  platform::SocketHandle raw = platform::kInvalidSocket;
  ASSERT_EQ(platform::ConnectLocal(owner->SocketPath(), 1000, raw), 0);
  const unsigned char frame[12] = {0x01, 0x04, 0, 0, 1, 0, 0, 0, 0x01, 0x00, 0x01, 0x00};
  std::size_t sent = 0;
  // No text follows these 12 bytes, so the refusal rests on the announced length alone.
  ASSERT_EQ(platform::SendSome(raw, frame, sizeof(frame), 1000, sent), 0);
  EXPECT_EQ(owner->ProcessMessages(1000), 0);
  char reply[4];
  // Starts at 99 so that the 0 checked below must come from the call. Success with no bytes means
  // that the other side closed the connection.
  std::size_t got = 99;
  EXPECT_EQ(platform::ReceiveSome(raw, reply, sizeof(reply), 1000, got), 0);
  EXPECT_EQ(got, 0u);  // closed without an answer
  platform::CloseSocket(raw);
  EXPECT_EQ(calls, 0);

  TRef<TAutomation> sender(new TAutomation());
  sender->SetName(name);
  sender->Find();
  ASSERT_TRUE(sender->Exists());
  // The sender refuses both ends of the range itself: an empty text, and one that is a single byte
  // longer than kMaxText.
  EXPECT_THROW(sender->SendTask(""), EAdvanced);
  EXPECT_THROW(sender->SendTask(std::string(TAdvWindow::kMaxText + 1, 'x')), EAdvanced);
}

}  // namespace
