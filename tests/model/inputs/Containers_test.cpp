#include "model/inputs/Containers.h"

#include <gtest/gtest.h>

#include "model/inputs/SQLServers.h"
#include "model/inputs/StreamInputs.h"
#include "tests/model/inputs/InputTesting.h"

using input_testing::RegisterClasses;
using input_testing::RoundTrip;
using input_testing::TTestStreamInput;

namespace {

TRef<TContainer> ContainerNamed(const std::string& name) {
  auto container = MakeRef<TContainer>();
  container->SetName(name);
  return container;
}

TInput* AddFile(TContainer& container, const std::string& name, int64_t index, int64_t count) {
  auto file = MakeRef<TTestStreamInput>();
  file->SetName(name);
  file->SetIndex(index);
  file->SetCount(count);
  TInput* added = file.get();
  container.AddInput(file.release());
  return added;
}

std::string Names(const TContainer& container) {
  std::string text;
  for (int32_t i = 0; i < container.GetInputCount(); ++i) text += container.GetInput(i)->Name() + " ";
  return text;
}

}  // namespace

TEST(Containers, PlainInputsComeBeforeContainersAndTotalsSum) {
  auto root = ContainerNamed("root");
  auto inner = ContainerNamed("a-inner");
  AddFile(*inner, "x", 5, 10);
  root->AddInput(inner.release());
  AddFile(*root, "b", 10, 30);
  root->ForceInput("c", TTestStreamInput::ClassInfo());
  root->SortByName();
  EXPECT_EQ(Names(*root), "b c a-inner ");
  EXPECT_EQ(root->GetPosition(), 15);
  EXPECT_EQ(root->GetSize(), 40);
  EXPECT_DOUBLE_EQ(root->GetProgress(), 15.0 / 40.0);
  EXPECT_EQ(root->GetFileCount(), 3);
  root->SortBySize();
  EXPECT_EQ(Names(*root), "c a-inner b ");
  EXPECT_EQ(root->GetInput(2)->Parent(), root.get());
  EXPECT_FALSE(root->HasIssues());
  static_cast<TContainer*>(root->GetInput(1))->GetInput(0)->Issues()->Add(
      "bad", TInputIssueStyle::Format, -1, -1);
  EXPECT_TRUE(root->HasIssues());
  root->CollapseAll();
  EXPECT_TRUE(static_cast<TContainer*>(root->GetInput(1))->Collapsed());
  root->ExpandAll();
  EXPECT_FALSE(root->Collapsed());
  root->Commit();
  EXPECT_DOUBLE_EQ(root->GetProgress(), 1.0);
  root->Reset();
  EXPECT_EQ(root->GetPosition(), 0);
  EXPECT_THROW(root->ForceInput("a-inner", TTestStreamInput::ClassInfo()), EInput);
  root->DeleteInput(root->IndexOfInput("C"));
  EXPECT_FALSE(root->HasInput("c"));
}

TEST(Containers, StoreAndMergeKeepParentsLinked) {
  RegisterClasses();
  {
    // A contained input of a class the factory does not know fails the load
    // cleanly; the container stays usable.
    auto root = ContainerNamed("root");
    root->AddInput(ContainerNamed("unknown kind").release());
    auto memory = input_testing::Saved(*root);
    auto loaded = MakeRef<TContainer>();
    EXPECT_THROW(loaded->LoadFromStream(memory.get()), EAdvFactory);
    EXPECT_EQ(loaded->GetInputCount(), 0);
  }
  auto root = ContainerNamed("root");
  root->SetCollapsed(true);
  auto inner = MakeRef<TSqlDatabase>();
  inner->SetName("inner");
  auto plain = MakeRef<TInput>();
  plain->SetName("x");
  inner->AddInput(plain.release());
  root->AddInput(inner.release());
  auto back = RoundTrip(*root);
  EXPECT_TRUE(back->Collapsed());
  auto* loaded_inner = static_cast<TContainer*>(back->GetInput(0));
  EXPECT_EQ(loaded_inner->Parent(), back.get());
  EXPECT_EQ(loaded_inner->GetInput(0)->Parent(), loaded_inner);

  auto other = ContainerNamed("root");
  auto other_inner = MakeRef<TSqlDatabase>();
  other_inner->SetName("INNER");
  auto y = MakeRef<TInput>();
  y->SetName("y");
  other_inner->AddInput(y.release());
  other->AddInput(other_inner.release());
  auto z = MakeRef<TInput>();
  z->SetName("z");
  other->AddInput(z.release());
  back->Merge(*other);
  EXPECT_FALSE(back->Collapsed());
  EXPECT_EQ(Names(*back), "inner z ");
  EXPECT_EQ(Names(*loaded_inner), "x y ");
  EXPECT_EQ(back->GetInput(1)->Parent(), back.get());
  EXPECT_EQ(loaded_inner->GetInput(1)->Parent(), loaded_inner);
}
