#include "model/inputs/Inputs.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/streams/AdvFiles.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/Issues.h"
#include "model/inputs/StreamInputs.h"
#include "tests/model/inputs/InputTesting.h"

using namespace input_testing;

namespace {

TRef<TInput> InputNamed(const std::string& name) {
  auto input = MakeRef<TInput>();
  input->SetName(name);
  return input;
}

// A stream input written in the form of files from before "Used" existed.
class TOldStreamInput : public TInput {
  ADV_CLASS(TOldStreamInput, TInput)
  std::string GetClassName() const override { return "TTestStreamInput"; }
  void Define(TAdvFiler& filer) override {
    TInput::Define(filer);
    filer.Field("Index").DefineInteger64(index);
    filer.Field("Count").DefineInteger64(count);
  }
  int64_t index = 40;
  int64_t count = 50;
};

}  // namespace

TEST(Inputs, StreamInputRoundTripsAndReadsTheFormWithoutUsed) {
  RegisterClasses();
  TTestStreamInput input;
  input.SetName("/logs/a.log");
  input.SetEnabled(false);
  input.SetChecked(45000.5);
  input.AddHits(7);
  input.SetIndex(5'000'000'000LL);
  input.SetCount(6'000'000'000LL);
  input.SetUsed(4'900'000'000LL);
  input.Issues()->Add("bad line", TInputIssueStyle::Format, 10, 20);
  auto back = RoundTrip(input);
  EXPECT_EQ(back->Name(), "/logs/a.log");
  EXPECT_FALSE(back->Enabled());
  EXPECT_EQ(back->Checked(), 45000.5);
  EXPECT_EQ(back->Hits(), 7u);
  EXPECT_EQ(back->Index(), 5'000'000'000LL);
  EXPECT_EQ(back->Count(), 6'000'000'000LL);
  EXPECT_EQ(back->GetUsed(), 4'900'000'000LL);
  ASSERT_EQ(back->Issues()->Count(), 1);
  EXPECT_EQ(back->Issues()->GetInputIssue(0)->Style(), TInputIssueStyle::Format);
  EXPECT_EQ(back->Issues()->GetInputIssue(0)->Last(), 20);

  TOldStreamInput old;
  auto memory = Saved(old);
  TTestStreamInput loaded;
  loaded.LoadFromStream(memory.get());
  EXPECT_EQ(loaded.Index(), 40);
  EXPECT_EQ(loaded.Count(), 50);
  EXPECT_EQ(loaded.GetUsed(), 0);
}

TEST(Inputs, HitsBeyond32BitsSurviveAStore) {
  RegisterClasses();
  for (uint64_t hits : {uint64_t{5}, uint64_t{std::numeric_limits<uint32_t>::max()},
                        uint64_t{1} << 33}) {
    SCOPED_TRACE(hits);
    TInput input;
    input.SetHits(hits);
    EXPECT_EQ(RoundTrip(input)->Hits(), hits);
  }
}

TEST(Inputs, EnabledLooksAtEveryAncestor) {
  auto folder = InputNamed("folder");
  auto file = InputNamed("file");
  file->SetParent(folder.get());
  folder->SetEnabled(false);
  EXPECT_TRUE(file->Enabled());
  EXPECT_FALSE(file->IsEnabled());
  EXPECT_EQ(file->GetDepth(), 1);
  EXPECT_EQ(file->Kind(), "Input");
}

TEST(Inputs, MergeUpdatesByNameAndAddsClones) {
  TInputs ours;
  ours.Add(InputNamed("b").release());
  ours.Add(InputNamed("c").release());
  TInputs theirs;
  theirs.Add(InputNamed("a").release());
  auto b = InputNamed("B");
  b->SetEnabled(false);
  b->Issues()->Add("gone", TInputIssueStyle::File, -1, -1);
  theirs.Add(b.release());
  ours.Merge(theirs);
  ours.SortByName();
  ASSERT_EQ(ours.Count(), 3);
  EXPECT_EQ(ours.GetInput(0)->Name(), "a");
  EXPECT_EQ(ours.GetInput(1)->Name(), "b");
  EXPECT_FALSE(ours.GetInput(1)->Enabled());
  EXPECT_EQ(ours.GetIssueTotal(), 1);
  EXPECT_NE(ours.GetInput(0), theirs.GetInput(0));
}

TEST(Inputs, ForceMakesMissingInputsAndRefusesAnotherClass) {
  TInputs inputs;
  TInput* made = inputs.Force("x.log", TTestStreamInput::ClassInfo());
  EXPECT_TRUE(IsA<TTestStreamInput>(made));
  EXPECT_EQ(inputs.Force("X.LOG", TStreamInput::ClassInfo()), made);
  inputs.Add(InputNamed("plain").release());
  try {
    inputs.Force("plain", TStreamInput::ClassInfo());
    FAIL();
  } catch (const EInput& e) {
    EXPECT_EQ(e.Reason(), "Expected a TStreamInput but found a TInput");
    EXPECT_EQ(e.MethodName(), "Force");
  }
}

TEST(Inputs, TotalsSumOverTheList) {
  TInputs inputs;
  auto a = MakeRef<TTestStreamInput>();
  a->SetName("a");
  a->SetIndex(10);
  a->SetCount(40);
  auto b = MakeRef<TTestStreamInput>();
  b->SetName("b");
  b->SetIndex(30);
  b->SetCount(60);
  b->AddHits(3);
  inputs.Add(a.release());
  inputs.Add(b.release());
  EXPECT_EQ(inputs.GetPosition(), 40);
  EXPECT_EQ(inputs.GetSize(), 100);
  EXPECT_DOUBLE_EQ(inputs.GetProgress(), 0.4);
  EXPECT_EQ(inputs.GetHits(), 3u);
  inputs.SortBySize();
  EXPECT_EQ(inputs.GetInput(0)->Name(), "a");
  inputs.SortByHits();
  EXPECT_EQ(inputs.GetInput(1)->Name(), "b");
  inputs.CommitAll();
  EXPECT_DOUBLE_EQ(inputs.GetProgress(), 1.0);
  inputs.ResetAll();
  EXPECT_EQ(inputs.GetPosition(), 0);
  EXPECT_EQ(inputs.GetHits(), 0u);
}

TEST(StreamInputs, ALogThatShrankIsReadAgainFromTheStart) {
  auto input = MakeRef<TTestStreamInput>();
  EXPECT_THROW(input->Open(), EInput);  // no stream
  input->SetIndex(100);
  auto memory = MemoryOf("short log\n");
  input->SetSource(memory.get());
  input->Open();
  EXPECT_EQ(input->Count(), 10);
  EXPECT_EQ(input->Index(), 0);
  input->SetIndex(4);
  input->Resume();
  EXPECT_EQ(memory->GetPosition(), 4);
  EXPECT_TRUE(input->HasMore());
  input->Commit();
  EXPECT_FALSE(input->HasMore());
}

TEST(StreamInputs, ReadHeadPutsBackAPositionBeyond4GiB) {
  const auto path = std::filesystem::temp_directory_path() / "tallador-inputs-sparse.log";
  const int64_t at = (int64_t{1} << 32) + 10;
  {
    std::ofstream out(path, std::ios::binary);
    out.seekp(at);
    out << "tail line\n";
  }
  auto file = TAdvFile::CreateOpen(path.string(), TAdvFile::kModeRead, TAdvFile::kShareRead);
  auto input = MakeRef<TTestStreamInput>();
  input->SetSource(file.get());
  input->Open();
  EXPECT_EQ(input->Count(), at + 10);
  file->SetPosition(at);
  char head[64] = {};
  EXPECT_EQ(input->ReadHead(head, sizeof head), 10);
  EXPECT_EQ(std::string(head, 9), "tail line");
  EXPECT_EQ(file->GetPosition(), at);
  file.reset();
  std::filesystem::remove(path);
}

// What a format keeps with its input (its resume state) is stored after the
// resume headers, only while there is one, and a subclass's own fields still
// follow: every combination reads back, an input without one keeps the form
// it had, a stored length above the cap is refused unread, and a jump of
// the read position drops it.
TEST(StreamInputs, ResumeStateIsStoredOnlyWhileThereIsOneAndReadBackBounded) {
  RegisterClasses();
  const auto bytes_of = [](TStreamInput& input) {
    auto memory = Saved(input);
    return std::string(reinterpret_cast<const char*>(memory->GetData()),
                       static_cast<std::size_t>(memory->GetSize()));
  };
  for (const bool headers : {false, true}) {
    for (const bool state : {false, true}) {
      SCOPED_TRACE(std::string(headers ? "headers" : "no headers") + (state ? ", state" : ""));
      auto file = MakeRef<TGenericFile>();
      file->SetName("/logs/a.log");
      file->SetModified(45000.25);
      if (headers) file->SetResumeHeaders("#Fields: time", "");
      const std::string plain = bytes_of(*file);
      if (state) file->SetResumeState("kept-state\t1");
      auto back = RoundTrip(*file);
      EXPECT_EQ(back->ResumeHeadersKnown(), headers);
      EXPECT_EQ(back->ResumeFields(), headers ? "#Fields: time" : "");
      EXPECT_EQ(back->ResumeState(), state ? "kept-state\t1" : "");
      EXPECT_EQ(back->Modified(), 45000.25);
      file->SetResumeState("");
      EXPECT_EQ(bytes_of(*file), plain);
    }
  }

  auto file = MakeRef<TGenericFile>();
  file->SetResumeState("kept-state");
  std::string stored = bytes_of(*file);
  const std::size_t at = stored.find("kept-state");
  ASSERT_NE(at, std::string::npos);
  const int32_t too_long = TStreamInput::kMaxResumeState + 1;
  std::memcpy(&stored[at - 4], &too_long, 4);
  auto memory = MemoryOf(stored);
  auto loaded = MakeRef<TGenericFile>();
  EXPECT_THROW(loaded->LoadFromStream(memory.get()), EAdvFiler);

  file->SetResumeState(std::string(TStreamInput::kMaxResumeState + 1, 'x'));
  EXPECT_EQ(file->ResumeState(), "");
  for (const bool commit : {true, false}) {
    auto input = MakeRef<TTestStreamInput>();
    input->SetResumeState("kept-state");
    if (commit) input->Commit();
    else input->Reset();
    EXPECT_EQ(input->ResumeState(), "") << (commit ? "Commit" : "Reset");
  }
  auto shrunk = MakeRef<TTestStreamInput>();
  auto log = MemoryOf("short\n");
  shrunk->SetSource(log.get());
  shrunk->SetIndex(100);
  shrunk->SetResumeState("kept-state");
  shrunk->Open();
  EXPECT_EQ(shrunk->ResumeState(), "");
}
