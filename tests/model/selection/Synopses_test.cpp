/*
 * Checks a tree of styled text lines in which each child must name its holder as parent.
 * SampleTree builds the tree and Print turns any tree into text, marking a child with a wrong
 * parent, so one comparison covers names, styles, depth and links. The same output is expected
 * after copying and after a round trip through the tagged and XML forms; for streams cut short,
 * only the parent links are checked.
 */
#include "model/selection/Synopses.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/FoundationClasses.h"
#include "foundation/streams/AdvMemories.h"
#include "model/ModelClasses.h"
#include "tests/model/selection/SelectionTesting.h"

namespace {

TRef<TSynopsis> SampleTree() {
  auto root = TSynopsis::CreateNamed("Import", 1);
  // AddNode keeps its markup as given, while AddText escapes the characters <, > and &, as the
  // expected text below shows.
  TSynopsis* file = root->AddNode("<b>access.log</b>", 7);
  file->AddLine("1,000 lines", 17);
  file->AddText("bad <line> & more", 17);
  root->AddLine("Done", 1);
  return root;
}

// Every node's lines, indented by depth, with a mark where a child does not
// name its holder as parent.
std::string Print(const TSynopsis& node) {
  std::string text;
  // A std::function is needed because a lambda cannot call itself by name.
  std::function<void(const TSynopsis&)> walk = [&](const TSynopsis& n) {
    text += std::string(static_cast<size_t>(n.GetDepth()) * 2, ' ') + n.Name() + " [" +
            std::to_string(n.Style()) + "]\n";
    for (int32_t i = 0; i < n.Count(); ++i) {
      if (n.GetChild(i)->Parent() != &n) text += "!orphan\n";
      walk(*n.GetChild(i));
    }
  };
  walk(node);
  return text;
}

const char kSampleText[] =
    "Import [1]\n"
    "  <b>access.log</b> [7]\n"
    "    1,000 lines [17]\n"
    "    bad &lt;line&gt; &amp; more [17]\n"
    "  Done [1]\n";

}  // namespace

TEST(Synopses, BuildsTreeOfLinesWithParents) {
  auto root = SampleTree();
  EXPECT_EQ(Print(*root), kSampleText);
  EXPECT_EQ(root->GetChild(0)->GetChild(1)->GetDepth(), 2);

  TSynopsis other;
  // The children now belong to both holders but name "other" as parent. The copy made below from
  // root must therefore set the parents of its own children.
  other.AddAll(*root);
  EXPECT_EQ(other.Count(), 2);
  EXPECT_EQ(other.GetChild(0), root->GetChild(0)) << "shared, not copied";
  EXPECT_EQ(other.GetChild(0)->Parent(), &other);

  TSynopsis copy;
  copy.Assign(root.get());
  // The copy is deep: collapsing its node leaves the one under root as it was.
  copy.GetChild(0)->SetCollapsed(true);
  EXPECT_EQ(Print(copy), kSampleText);
  EXPECT_FALSE(root->GetChild(0)->Collapsed());
}

TEST(Synopses, LoadsBackWithParentsAlsoWhenCut) {
  RegisterFoundationClasses();
  RegisterModelClasses();
  auto root = SampleTree();
  root->GetChild(0)->SetCollapsed(true);
  const std::pair<TAdvClass, TAdvClass> filers[] = {
      {&TAdvWriter::ClassInfo(), &TAdvReader::ClassInfo()},
      {&TAdvXMLWriter::ClassInfo(), &TAdvXMLReader::ClassInfo()}};
  for (const auto& [writer, reader] : filers) {
    auto loaded = RoundTrip(*root, writer, reader);
    EXPECT_EQ(Print(*loaded), kSampleText);
    EXPECT_TRUE(loaded->GetChild(0)->Collapsed());

    auto whole = MakeRef<TAdvStretchMemory>();
    root->SaveToStreamWith(whole.get(), writer);
    const int64_t size = whole->GetSize();
    for (int64_t cut = 1; cut < size; cut += 7) {
      SCOPED_TRACE(cut);
      auto part = MakeRef<TAdvStretchMemory>();
      // The tree is saved anew for each cut, because SetSize shortens the stream for good. The
      // position must return to 0 before reading.
      root->SaveToStreamWith(part.get(), writer);
      part->SetSize(cut);
      part->SetPosition(0);
      auto partial = MakeRef<TSynopsis>();
      // A cut stream may raise or not; either way, the nodes read up to that point must have
      // correct parents.
      try {
        partial->LoadFromStreamWith(part.get(), reader);
      } catch (const std::exception&) {
      }
      EXPECT_EQ(Print(*partial).find("!orphan"), std::string::npos);
    }
  }
}
