// Golden documents of the XML form (data/xml/): each file is what the writer
// must produce for one object, byte for byte, and what the reader must take
// back into an object that writes the same bytes again. The files keep their
// CR LF line ends (see data/xml/.gitattributes).

#include "tests/TestData.h"
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/collections/AdvMatches.h"
#include "foundation/collections/AdvSets.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/collections/AdvTrees.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/support/Locales.h"
#include "tests/foundation/persistence/PersistenceTesting.h"

namespace {

std::filesystem::path GoldenFolder() {
  return TestDataFolder() / "foundation/documents/data/xml";
}

// The writer is chosen by its class, and the text returned is the whole stream, so a comparison
// covers the root element and the line ends as well as the fields.
std::string XMLOf(TAdvPersistent& object) {
  auto memory = MakeRef<TAdvStretchMemory>();
  object.SaveToStreamWith(memory.get(), &TAdvXMLWriter::ClassInfo());
  return BytesOf(*memory);
}

TRef<TAdvStrings> StringsOf(std::initializer_list<const char*> texts) {
  auto strings = MakeRef<TAdvStrings>();
  for (const char* text : texts) strings->Add(text);
  return strings;
}

TRef<TAdvTree> Tree() {
  auto root = MakeRef<TAdvTree>();
  // AddChild returns the new child, so this line builds a child and a grandchild, and the next
  // adds a childless sibling: two children, the first with one child, as LoadedTreeKnowsItsParents
  // expects of tree.xml.
  root->AddChild()->AddChild();
  root->AddChild();
  return root;
}

// build is a function and not a finished object because the table is set up before a test runs,
// whereas the objects are to be made after the classes are registered and the locale is set.
struct GoldenCase {
  const char* file;
  std::function<TRef<TAdvPersistent>()> build;  // the object the file holds
};

// The rows cover an empty list, markup and the CDATA end mark inside text, an empty string, ranges
// of 32 and of 64 bits, an ampersand in a stored string and nested objects.
const GoldenCase kCases[] = {
    // The layout of a string list holding "ab", line by line as documented.
    {"strings.xml", [] { return TRef<TAdvPersistent>(StringsOf({"ab"})); }},
    {"strings-empty.xml", [] { return TRef<TAdvPersistent>(StringsOf({})); }},
    {"strings-markup.xml",
     [] { return TRef<TAdvPersistent>(StringsOf({"<a href=\"x\">&amp;</a>", "]]>", ""})); }},
    {"set.xml",
     [] {
       auto set = MakeRef<TAdvSet>();
       // The values form three ranges, -2, 1 to 3 and 5, which are stored in ascending order
       // although -2 is added last. The damaged copies below rely on that count and order.
       set->AddRange(1, 3);
       set->Add(5);
       set->Add(-2);
       return TRef<TAdvPersistent>(set);
     }},
    {"large-set.xml",
     [] {
       auto set = MakeRef<TAdvLargeSet>();
       // Both additions need more than 32 bits: -5000000000 is below INT32_MIN, and 4294967296 is
       // one more than an unsigned 32-bit value can hold.
       set->AddRange(-5000000000, 1);
       set->Add(4294967296);
       return TRef<TAdvPersistent>(set);
     }},
    {"string-integer-match.xml",
     [] {
       auto match = MakeRef<TAdvStringIntegerMatch>();
       match->Add("Hits & Misses", -1);
       match->Add("Size", 2147483647);
       return TRef<TAdvPersistent>(match);
     }},
    {"tree.xml", [] { return TRef<TAdvPersistent>(Tree()); }},
};

TEST(AdvXMLFilersGolden, WritesAndReadsEachDocumentByteForByte) {
  RegisterFoundationClasses();
  // Fixes the locale so that the machine's settings cannot change the text. The braces matter:
  // with TLocale() the line would declare a function and set nothing.
  TLocaleScope locale(TLocale{});
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.file);
    const std::string golden = ReadWholeFile((GoldenFolder() / c.file).string());
    ASSERT_FALSE(golden.empty());
    TRef<TAdvPersistent> built = c.build();
    EXPECT_EQ(XMLOf(*built), golden);

    // A new instance of the same class, so what it writes can come only from the file. Writing it
    // again catches a value that was saved rightly but loaded wrongly.
    TRef<TAdvObject> loaded(built->ClassType().CreateInstance());
    auto* persistent = static_cast<TAdvPersistent*>(loaded.get());
    // The temporary from MemoryOf lives until the end of the full expression, which covers the
    // whole load. Its raw pointer must not be kept for a later statement.
    persistent->LoadFromStreamWith(MemoryOf(golden).get(), &TAdvXMLReader::ClassInfo());
    EXPECT_EQ(XMLOf(*persistent), golden);
  }
}

TEST(AdvXMLFilersGolden, LoadedTreeKnowsItsParents) {
  RegisterFoundationClasses();
  const std::string golden = ReadWholeFile((GoldenFolder() / "tree.xml").string());
  auto tree = MakeRef<TAdvTree>();
  tree->LoadFromStreamWith(MemoryOf(golden).get(), &TAdvXMLReader::ClassInfo());
  ASSERT_EQ(tree->Children()->Count(), 2);
  TAdvTree* first = tree->Children()->GetTree(0);
  // Compares addresses, so each parent must be the very object that was loaded around the child
  // and not another tree with equal content.
  EXPECT_EQ(first->Parent(), tree.get());
  ASSERT_EQ(first->Children()->Count(), 1);
  EXPECT_EQ(first->Children()->GetTree(0)->Parent(), first);
}

// A damaged copy of a golden file fails with a message that says what was
// wrong, never with a half-read object.
TEST(AdvXMLFilersGolden, DamagedDocumentsFailClearly) {
  RegisterFoundationClasses();
  const std::string set_xml = ReadWholeFile((GoldenFolder() / "set.xml").string());
  const std::string tree_xml = ReadWholeFile((GoldenFolder() / "tree.xml").string());
  // Replaces the first match only and reports a missing one, so a changed golden file shows up
  // here and not as a copy that was never damaged. The check is EXPECT because ASSERT returns
  // without a value, which a lambda returning a string cannot do.
  auto edited = [](std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    bool tree;  // else a set
    const char* message;
  };
  // A range is stored as two 32-bit bounds, lowest byte first: FEFFFFFF twice is -2 to -2, and
  // 09000000 twice makes the first range 9 to 9, so that 1 to 3 no longer follows it. A count of 4
  // asks for a range the block lacks. In the tree edits, the eight spaces after the line end pass
  // over the root's tag and pick a nested tree.
  const Case cases[] = {
      {"cut in a tag", set_xml.substr(0, 60), false, "Unexpected end of the XML text at offset"},
      {"cut after a value", set_xml.substr(0, set_xml.find("<binary")), false,
       "Stored range count 3 exceeds the 4 bytes left in the stream"},
      {"cut in the block", set_xml.substr(0, set_xml.find("0500000005")), false,
       "Unexpected end of the XML text at offset"},
      {"wrong element", edited(set_xml, "<integer name", "<integer64 name"), false,
       "Expected 'integer' but found 'integer64'"},
      {"wrong close tag", edited(set_xml, "</integer>", "</integr>"), false,
       "Expected '/integer' but found '/integr'"},
      {"count not a number", edited(set_xml, ">3</integer>", ">three</integer>"), false,
       "'three' is not a valid integer value"},
      {"count beyond the block", edited(set_xml, ">3</integer>", ">4</integer>"), false,
       "reversed or missing"},
      {"bad hex digit", edited(set_xml, "FEFFFFFF", "FEFFFFFG"), false,
       "Invalid hexadecimal digit 'G' at position 8"},
      {"ranges out of order", edited(set_xml, "FEFFFFFFFEFFFFFF", "0900000009000000"), false,
       "does not follow"},
      {"unknown class", edited(tree_xml, "classname=\"TAdvTree\">\r\n        ",
                               "classname=\"TNoSuchTree\">\r\n        "),
       true, "Unknown class TNoSuchTree"},
      {"class of another kind", edited(tree_xml, "classname=\"TAdvTree\">\r\n        ",
                                       "classname=\"TAdvStrings\">\r\n        "),
       true, "Expected object TAdvTree but found object TAdvStrings"},
      {"markup in a name", edited(tree_xml, "<object name=\"Children\"", "<object name=Children"),
       true, "Expected token '\"' but found 'C'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRef<TAdvPersistent> target;
    if (c.tree) {
      // release and reset move the object from a reference of its own class to one of the base
      // class without freeing it in between.
      target.reset(MakeRef<TAdvTree>().release());
    } else {
      target.reset(MakeRef<TAdvSet>().release());
    }
    try {
      target->LoadFromStreamWith(MemoryOf(c.text).get(), &TAdvXMLReader::ClassInfo());
      ADD_FAILURE() << "loaded";
    } catch (const std::exception& e) {
      EXPECT_NE(ExceptionText(e).find(c.message), std::string::npos) << ExceptionText(e);
    }
    if (!c.tree) {
      // The set was empty before the load, so 0 shows that nothing read before the error was kept.
      EXPECT_EQ(static_cast<TAdvSet*>(target.get())->Count(), 0);
    }
  }
}

}  // namespace
