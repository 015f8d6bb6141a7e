// The XML form of the filers: the byte layout, round trips of every kind of
// value, what hand-edited files may hold, objects by stored class name, and
// translated class names.

#include "foundation/documents/AdvXMLFilers.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/streams/AdvCacheAdapters.h"
#include "foundation/streams/AdvMemories.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/Locales.h"
#include "tests/foundation/support/FileTesting.h"

namespace {

// One byte wide; Blue has the ordinal 2, and the ordinal is what the file stores.
enum class TXmlColour : uint8_t { Red, Green, Blue };

// A link of a chain: a name and the next link.
class TXmlLeaf : public TAdvPersistent {
  ADV_CLASS(TXmlLeaf, TAdvPersistent)
  static inline int made = 0;
  TXmlLeaf() { ++made; }
  // One Define serves both directions: a writer takes the values of the variables and a reader
  // fills them. The order of the calls is the order of the elements in the file, so swapping two
  // fields changes what stored files mean.
  void Define(TAdvFiler& filer) override {
    inherited::Define(filer);
    filer.Field("Name").DefineString(name);
    filer.Field("Next").DefineObject(next);
  }
  std::string name;
  TRef<TXmlLeaf> next;
};

// Another persistent class, found where a leaf is expected.
class TXmlOther : public TAdvPersistent {
  ADV_CLASS(TXmlOther, TAdvPersistent)
  static inline int made = 0;
  // Counted so that a test can show that a refused class name led to no instance.
  TXmlOther() { ++made; }
};

// A registered class that is not persistent.
class TXmlPlain : public TAdvObject {
  ADV_CLASS(TXmlPlain, TAdvObject)
};

// One field of every kind.
class TXmlKinds : public TAdvPersistent {
  ADV_CLASS(TXmlKinds, TAdvPersistent)
  void Define(TAdvFiler& filer) override {
    // The calls below give the element order of kSampleXML, and each key becomes a name attribute.
    // The key with an ampersand checks that keys are escaped as well as values.
    inherited::Define(filer);
    filer.Field("Flag").DefineBoolean(flag);
    filer.Field("Integer").DefineInteger(integer);
    filer.Field("Cardinal").DefineCardinal(cardinal);
    filer.Field("Big").DefineInteger64(big);
    filer.Field("Small").DefineInteger16(small);
    filer.Field("Tiny").DefineInteger8(tiny);
    filer.Field("Real").DefineReal(real);
    filer.Field("Character").DefineCharacter(character);
    filer.Field("Short").DefineShortString(short_text);
    filer.Field("Text & more").DefineString(text);
    filer.Field("Bytes").DefineBinary(bytes, sizeof bytes);
    filer.Field("Colour").DefineEnumerated(colour);
    filer.Field("Set").DefineSet(set);
    filer.Field("Leaf").DefineObject(leaf);
    filer.Field("Items").DefineObject(items);
  }
  bool flag = false;
  int32_t integer = 0;
  uint32_t cardinal = 0;
  int64_t big = 0;
  int16_t small = 0;
  uint8_t tiny = 0;
  double real = 0;
  char character = 0;
  std::string short_text;
  std::string text;
  uint8_t bytes[4] = {};
  TXmlColour colour = TXmlColour::Red;
  uint32_t set = 0;
  TRef<TXmlLeaf> leaf;
  TRef<TAdvStrings> items;
};

void RegisterXmlClasses() {
  // Reading makes objects by their stored class name, so a class that a test loads must be known
  // to the factory first.
  Factory().RegisterArray({&TXmlLeaf::ClassInfo(), &TXmlOther::ClassInfo(), &TXmlPlain::ClassInfo(),
                           &TXmlKinds::ClassInfo(), &TAdvStrings::ClassInfo()});
}

TRef<TAdvMemory> MemoryWith(std::string_view text) {
  auto memory = MakeRef<TAdvStretchMemory>();
  memory->Write(text.data(), static_cast<int32_t>(text.size()));
  // Writing leaves the position at the end; Reset goes back to the first byte, where the reader
  // must begin.
  memory->Reset();
  return TRef<TAdvMemory>(memory.release());
}

std::string XmlTextOf(const TAdvMemory& memory) {
  return std::string(reinterpret_cast<const char*>(memory.GetData()),
                     static_cast<std::size_t>(memory.GetSize()));
}

template <class W = TAdvXMLWriter>
std::string SavedXML(TAdvPersistent& object) {
  auto memory = MakeRef<TAdvStretchMemory>();
  object.SaveToStreamWith(memory.get(), &W::ClassInfo());
  return XmlTextOf(*memory);
}

template <class R = TAdvXMLReader>
void LoadXML(TAdvPersistent& object, std::string_view text) {
  // The local reference keeps the memory alive for the whole load, which works on the raw pointer.
  auto memory = MemoryWith(text);
  object.LoadFromStreamWith(memory.get(), &R::ClassInfo());
}

// The message of the FilerElement that `action` raises.
template <class FilerElement = EAdvanced, class F>
std::string FilerMessageOf(F&& action) {
  // An error outside FilerElement is not caught and fails the calling test, so the template
  // argument also checks the type of the error.
  try {
    action();
  } catch (const FilerElement& e) {
    return e.Message();
  }
  // A marker and not an empty text, so that success can be told from an error without a message.
  return "<nothing raised>";
}

TRef<TXmlLeaf> LeafOf(const std::string& name, TRef<TXmlLeaf> next = nullptr) {
  auto leaf = MakeRef<TXmlLeaf>();
  leaf->name = name;
  leaf->next = std::move(next);
  return leaf;
}

TRef<TXmlKinds> SampleKinds() {
  auto kinds = MakeRef<TXmlKinds>();
  kinds->flag = true;
  kinds->integer = -7;
  // The largest unsigned 32-bit value; handled as signed it would come out as -1.
  kinds->cardinal = 4294967295u;
  kinds->big = -9000000000;
  kinds->small = -1;
  kinds->tiny = 200;
  kinds->real = -1.5E-7;
  kinds->character = '<';
  // The literal is split because a hex escape takes all the hex digits that follow: joined, \x9F
  // and e would form a single escape too large for a char.
  kinds->short_text =
      "Gr\xC3\xBC\xC3\x9F"
      "e";
  // Holds the sequence that ends a CDATA section, so its last character must be stored as an
  // entity for the value to survive.
  kinds->text = "a <b> & ]]>";
  const uint8_t bytes[] = {0x00, 0xFF, 0x10, 0xAB};
  std::memcpy(kinds->bytes, bytes, sizeof bytes);
  kinds->colour = TXmlColour::Blue;
  kinds->set = 0x80000005u;
  kinds->leaf = LeafOf("x");
  kinds->items = MakeRef<TAdvStrings>();
  kinds->items->Add("ab");
  return kinds;
}

// The expected form of SampleKinds. Small holds -1 and is stored unsigned, 65536 - 1 = 65535. Set
// holds 0x80000005 and is stored from the lowest byte up, 05 00 00 80. Markup characters are
// replaced by entities even inside CDATA, so a reader must expand them there too. The item of a
// list stands four spaces deeper than its object, while a plain field stands two.
constexpr std::string_view kSampleXML =
    "<object name=\"XmlKinds\" classname=\"TXmlKinds\">\r\n"
    "  <boolean name=\"Flag\">True</boolean>\r\n"
    "  <integer name=\"Integer\">-7</integer>\r\n"
    "  <integer name=\"Cardinal\">4294967295</integer>\r\n"
    "  <integer64 name=\"Big\">-9000000000</integer64>\r\n"
    "  <integer16 name=\"Small\">65535</integer16>\r\n"
    "  <integer8 name=\"Tiny\">200</integer8>\r\n"
    "  <real name=\"Real\">-1.5E-7</real>\r\n"
    "  <string name=\"Character\"><![CDATA[&lt;]]></string>\r\n"
    "  <string name=\"Short\"><![CDATA[Gr\xC3\xBC\xC3\x9F"
    "e]]></string>\r\n"
    "  <string name=\"Text &amp; more\"><![CDATA[a &lt;b&gt; &amp; ]]&gt;]]></string>\r\n"
    "  <binary name=\"Bytes\">00FF10AB</binary>\r\n"
    "  <enumerated name=\"Colour\">2</enumerated>\r\n"
    "  <set name=\"Set\">05000080</set>\r\n"
    "  <object name=\"Leaf\" classname=\"TXmlLeaf\">\r\n"
    "    <string name=\"Name\"><![CDATA[x]]></string>\r\n"
    "    <nil name=\"Next\"></nil>\r\n"
    "  </object>\r\n"
    "  <object name=\"Items\" classname=\"TAdvStrings\">\r\n"
    "      <item name=\"Item[0]\">\r\n"
    "        <string name=\"String\"><![CDATA[ab]]></string>\r\n"
    "      </item>\r\n"
    "  </object>\r\n"
    "</object>\r\n";

void ExpectSameFilerKinds(const TXmlKinds& a, const TXmlKinds& b) {
  EXPECT_EQ(a.flag, b.flag);
  EXPECT_EQ(a.integer, b.integer);
  EXPECT_EQ(a.cardinal, b.cardinal);
  EXPECT_EQ(a.big, b.big);
  EXPECT_EQ(a.small, b.small);
  EXPECT_EQ(a.tiny, b.tiny);
  // Compared exactly, so the text of a real must carry enough digits to give back the same double.
  EXPECT_EQ(a.real, b.real);
  EXPECT_EQ(a.character, b.character);
  EXPECT_EQ(a.short_text, b.short_text);
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(0, std::memcmp(a.bytes, b.bytes, sizeof a.bytes));
  EXPECT_EQ(a.colour, b.colour);
  EXPECT_EQ(a.set, b.set);
  // The negations turn both references into booleans, so this checks that both are set or both are
  // empty. ASSERT leaves only this helper and not the calling test, but it keeps the lines below
  // from following a null reference.
  ASSERT_EQ(!a.leaf, !b.leaf);
  if (a.leaf) {
    EXPECT_EQ(a.leaf->name, b.leaf->name);
  }
  ASSERT_EQ(!a.items, !b.items);
  if (a.items) {
    ASSERT_EQ(a.items->Count(), b.items->Count());
    for (int32_t i = 0; i < a.items->Count(); ++i) {
      EXPECT_EQ(a.items->GetString(i), b.items->GetString(i));
    }
  }
}

// A reader over `text`, for reading single values.
struct TXMLFragment {
  explicit TXMLFragment(std::string_view text)
      : memory(MemoryWith(text)), reader(TAdvFiler::CreateOn<TAdvXMLReader>(memory.get())) {}
  // Members are initialised in the order of these declarations, and the reader is created on the
  // memory, so the memory must stay first. It is also destroyed last, after the reader that uses
  // it.
  TRef<TAdvMemory> memory;
  TRef<TAdvXMLReader> reader;
};

TEST(AdvXMLFilers, WritesTheStringListLayout) {
  RegisterXmlClasses();
  auto strings = MakeRef<TAdvStrings>();
  strings->Add("ab");
  const std::string expected =
      "<object name=\"AdvStrings\" classname=\"TAdvStrings\">\r\n"
      "    <item name=\"Item[0]\">\r\n"
      "      <string name=\"String\"><![CDATA[ab]]></string>\r\n"
      "    </item>\r\n"
      "</object>\r\n";
  EXPECT_EQ(SavedXML(*strings), expected);

  auto back = MakeRef<TAdvStrings>();
  // An item already there shows that loading replaces the list: adding to it would give a count of
  // 2.
  back->Add("old");
  LoadXML(*back, expected);
  ASSERT_EQ(back->Count(), 1);
  EXPECT_EQ(back->GetString(0), "ab");

  // No items: the object's own lines only, and it loads empty.
  auto empty = MakeRef<TAdvStrings>();
  const std::string empty_xml = SavedXML(*empty);
  EXPECT_EQ(empty_xml, "<object name=\"AdvStrings\" classname=\"TAdvStrings\">\r\n</object>\r\n");
  // back still holds "ab" from the load before, so a count of 0 means that a stored list without
  // items clears the target.
  LoadXML(*back, empty_xml);
  EXPECT_EQ(back->Count(), 0);
}

TEST(AdvXMLFilers, WritesEveryKindOnItsOwnLine) {
  RegisterXmlClasses();
  // Reals are written with the decimal separator of the locale, so the default one is needed to
  // get -1.5E-7 as in kSampleXML.
  TLocaleScope scope(TLocale{});
  auto kinds = SampleKinds();
  EXPECT_EQ(SavedXML(*kinds), kSampleXML);

  auto back = MakeRef<TXmlKinds>();
  LoadXML(*back, kSampleXML);
  ExpectSameFilerKinds(*kinds, *back);
}

TEST(AdvXMLFilers, RoundTripsEveryKindAtItsLimits) {
  RegisterXmlClasses();
  TLocaleScope scope(TLocale{});
  struct Case {
    bool flag;
    int32_t integer;
    uint32_t cardinal;
    int64_t big;
    int16_t small;
    uint8_t tiny;
    double real;
    char character;
    std::string text;
  };
  // The rows join the limits of the integer types with texts that strain the escaping: markup,
  // entities that must not be expanded twice, brackets at the end or in the middle, line ends,
  // tabs and trailing spaces. INT16_MIN also passes through the unsigned form, where -32768
  // becomes 32768.
  const std::vector<Case> cases = {
      {false, 0, 0, 0, 0, 0, 0.0, 'a', ""},
      {true, INT32_MIN, 2147483648u, INT64_MIN, INT16_MIN, 255, 0.85, '&', "plain"},
      {false, INT32_MAX, UINT32_MAX, INT64_MAX, INT16_MAX, 1, -0.85, '>', "<tag a=\"1\"> & 'q'"},
      {true, -1, 1, -1, 32767, 128, 1E20, '\0', "]]"},
      {false, 1, 4000000000u, 1, -32768, 7, -2.5E100, ']', "ends with ]"},
      {true, 2, 3, 4, 5, 6, 1E-300, '\xE9', "a]]>b]]]>c"},
      {false, 3, 4, 5, 6, 7, 123456789012345.0, '"',
       "\xC3\xBC"
       "ber \xE2\x9C\x93 \xE6\x97\xA5"},
      {true, 4, 5, 6, 7, 8, -0.000123, ' ', "line 1\r\nline 2\ttab  "},
      {false, 5, 6, 7, 8, 9, 3.14159265358979, 'Z', "&lt; stays &amp;lt;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts from the sample so that fields the table does not list, such as the bytes and the
    // items, still hold something to compare.
    auto kinds = SampleKinds();
    kinds->flag = c.flag;
    kinds->integer = c.integer;
    kinds->cardinal = c.cardinal;
    kinds->big = c.big;
    kinds->small = c.small;
    kinds->tiny = c.tiny;
    kinds->real = c.real;
    kinds->character = c.character;
    kinds->short_text = c.text;
    kinds->text = c.text;
    kinds->leaf = nullptr;
    auto back = MakeRef<TXmlKinds>();
    // The stored form has a nil leaf, so the load must let this one go; otherwise the comparison
    // finds a leaf on one side only.
    back->leaf = LeafOf("released by the stored nil");
    LoadXML(*back, SavedXML(*kinds));
    ExpectSameFilerKinds(*kinds, *back);
  }
}

TEST(AdvXMLFilers, CutsShortStringsAtACharacterBoundary) {
  RegisterXmlClasses();
  auto kinds = SampleKinds();
  std::string long_text;
  for (int i = 0; i < 150; ++i) long_text += "\xC3\xA9";  // 300 bytes
  kinds->short_text = long_text;
  const std::string xml = SavedXML(*kinds);
  EXPECT_NE(xml.find(long_text), std::string::npos);  // written whole
  auto back = MakeRef<TXmlKinds>();
  LoadXML(*back, xml);
  // Each character takes two bytes, so a limit of 255 bytes would fall in the middle of the 128th.
  // The text is cut back to 127 whole characters, 254 bytes, and only on reading, since the file
  // holds all 300.
  EXPECT_EQ(back->short_text, long_text.substr(0, 254));
}

TEST(AdvXMLFilers, WritesRealsWithTheLocaleSeparatorAndReadsBoth) {
  RegisterXmlClasses();
  auto kinds = SampleKinds();
  kinds->real = 0.85;
  std::string xml;
  {
    // The comma locale applies only inside these braces. The text is then read under the default
    // locale, so the reader must accept a comma whatever separator is set.
    TLocale comma;
    comma.decimal_separator = ',';
    comma.thousand_separator = '.';
    TLocaleScope scope(comma);
    xml = SavedXML(*kinds);
  }
  EXPECT_NE(xml.find("<real name=\"Real\">0,85</real>"), std::string::npos);
  TLocaleScope scope(TLocale{});
  auto back = MakeRef<TXmlKinds>();
  LoadXML(*back, xml);
  EXPECT_EQ(back->real, 0.85);
}

TEST(AdvXMLFilers, ReadsNumberTextsOfHandEditedFiles) {
  struct Case {
    const char* element;
    const char* text;
    double expected;
  };
  // The narrow values follow from dropping the high bits: 65535 as a signed 16-bit value is -1,
  // 32768 is -32768, and 256 leaves nothing in its low byte. As a cardinal, -1 becomes 4294967296
  // - 1. A real too large for a double, such as 1E400, reads as 0 just like a malformed one.
  const Case cases[] = {
      // Reals: "." or ",", a sign and an exponent; anything else reads as 0.
      {"real", "0,85", 0.85},
      {"real", "0.85", 0.85},
      {"real", "-0.85", -0.85},
      {"real", "+2", 2},
      {"real", "1E20", 1E20},
      {"real", "-1.5E-7", -1.5E-7},
      {"real", "2,5e+3", 2500},
      {"real", ".5", 0.5},
      {"real", "", 0},
      {"real", "abc", 0},
      {"real", "1.2.3", 0},
      {"real", "1E", 0},
      {"real", "E5", 0},
      {"real", "-", 0},
      {"real", "1E400", 0},
      {"real", " 1", 0},
      // Narrow integers keep their low bits.
      {"integer16", "65535", -1},
      {"integer16", "32768", -32768},
      {"integer8", "256", 0},
      {"enumerated", "2", 2},
      // Cardinals read unsigned over the full 32-bit range.
      {"integer", "4294967295", 4294967295.0},
      {"integer", "2147483648", 2147483648.0},
      {"integer", "-1", 4294967295.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.text);
    TXMLFragment fragment(std::string("<") + c.element + " name=\"Key\">" + c.text + "</" +
                          c.element + ">");
    TAdvXMLReader& reader = *fragment.reader;
    const std::string element = c.element;
    // No row expects -99, so a case that stores nothing cannot pass. A double holds every 32-bit
    // integer exactly, which lets one variable serve all the types.
    double read = -99;
    if (element == "real") {
      reader.DefineReal(read);
    } else if (element == "integer16") {
      int16_t value = 0;
      reader.DefineInteger16(value);
      read = value;
    } else if (element == "integer") {
      uint32_t value = 0;
      reader.DefineCardinal(value);
      read = value;
    } else {
      uint8_t value = 0;
      if (element == "integer8") {
        reader.DefineInteger8(value);
      } else {
        reader.DefineEnumerated(value);
      }
      read = value;
    }
    EXPECT_EQ(read, c.expected);
  }
}

TEST(AdvXMLFilers, RaisesTheConversionErrorForBadIntegers) {
  struct Case {
    const char* xml;
    int kind;  // 0 integer, 1 cardinal, 2 integer64
  };
  // The range depends on the type of the field: 2147483648 is one too many for an integer but
  // loads as a cardinal in the test above. A cardinal refuses 4294967296, one above its largest
  // value, and -2147483649, one below the smallest signed 32-bit value, though it takes -1.
  const Case cases[] = {
      {"<integer name=\"k\">12a</integer>", 0},
      {"<integer name=\"k\">2147483648</integer>", 0},
      {"<integer name=\"k\"></integer>", 0},
      {"<integer name=\"k\">4294967296</integer>", 1},
      {"<integer name=\"k\">-2147483649</integer>", 1},
      {"<integer64 name=\"k\">x</integer64>", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    TXMLFragment fragment(c.xml);
    const std::string message = FilerMessageOf<EConvertError>([&] {
      int32_t integer = 0;
      uint32_t cardinal = 0;
      int64_t big = 0;
      if (c.kind == 0) fragment.reader->DefineInteger(integer);
      if (c.kind == 1) fragment.reader->DefineCardinal(cardinal);
      if (c.kind == 2) fragment.reader->DefineInteger64(big);
    });
    EXPECT_NE(message.find("is not a valid integer value"), std::string::npos) << message;
  }
}

TEST(AdvXMLFilers, ReadsStringsBooleansAndBytesAsStored) {
  struct Case {
    const char* content;
    const char* expected;
  };
  // Entities are expanded once, also inside CDATA: &amp;lt; becomes &lt; and stays so. Two
  // brackets without the closing angle are plain text, and white space inside the section is kept.
  const Case strings[] = {
      {"plain &amp; text", "plain & text"},  // edited by hand: no CDATA section
      {"", ""},
      {"<![CDATA[]]>", ""},
      {"<![CDATA[a]]b]]>", "a]]b"},
      {"<![CDATA[&lt;&gt;&amp;lt;]]>", "<>&lt;"},
      {"&e; &#65; &quot;", "&e; &#65; &quot;"},  // no other entity is expanded
      {"<![CDATA[\r\n  x  ]]>", "\r\n  x  "},
  };
  for (const Case& c : strings) {
    SCOPED_TRACE(c.content);
    // The second element shows where the first read stopped: if part of the first value or its
    // close tag were left behind, the next read would not give "next".
    TXMLFragment fragment(std::string("<string name=\"s\">") + c.content +
                          "</string>\r\n<string name=\"t\"><![CDATA[next]]></string>");
    std::string value = "old";
    fragment.reader->DefineString(value);
    EXPECT_EQ(value, c.expected);
    fragment.reader->DefineString(value);
    EXPECT_EQ(value, "next");
  }

  TXMLFragment characters("<string name=\"c\"></string><string name=\"c\">xyz</string>");
  // Neither read expects 'q', so both must store something: an empty element gives the zero
  // character, and a longer text gives its first one.
  char character = 'q';
  characters.reader->DefineCharacter(character);
  EXPECT_EQ(character, '\0');
  characters.reader->DefineCharacter(character);
  EXPECT_EQ(character, 'x');

  TXMLFragment booleans(
      "<boolean name=\"b\">TRUE</boolean><boolean name=\"b\">true</boolean>"
      "<boolean name=\"b\">1</boolean><boolean name=\"b\">yes</boolean>");
  // The word true is matched in any case, while 1 and yes read as false without an error.
  const bool expected_booleans[] = {true, true, false, false};
  for (bool expected : expected_booleans) {
    // Starting from the opposite value makes a variable that was never set fail the check.
    bool value = !expected;
    booleans.reader->DefineBoolean(value);
    EXPECT_EQ(value, expected);
  }

  // At most the buffer's count and half the text; the rest stays as it was.
  TXMLFragment binaries(
      "<binary name=\"b\">0A0B0C0D0E</binary><binary name=\"b\">1a0</binary>"
      "<set name=\"s\">FF</set>");
  // Five bytes are stored and three are asked for, so the fourth place keeps its 4 and the surplus
  // digits are skipped with their element. 1a0 has three digits, enough for one whole byte, 1a or
  // 26; the odd digit is dropped and the other places stay.
  uint8_t buffer[4] = {1, 2, 3, 4};
  binaries.reader->DefineBinary(buffer, 3);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{10, 11, 12, 4}));
  binaries.reader->DefineBinary(buffer, 4);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{26, 11, 12, 4}));
  // Only one byte is stored, and it replaces the lowest one, 44 by FF; the upper three keep what
  // the variable held.
  uint32_t set = 0x11223344;
  binaries.reader->DefineSet(set);
  EXPECT_EQ(set, 0x112233FFu);
}

TEST(AdvXMLFilers, ReadsValuesInOrderWithoutComparingKeys) {
  RegisterXmlClasses();
  auto kinds = SampleKinds();
  std::string renamed(kSampleXML);
  // The loop ends because the replacement does not contain the text searched for, whose length is
  // the 11 below.
  for (std::size_t at = renamed.find("name=\"Flag\""); at != std::string::npos;
       at = renamed.find("name=\"Flag\"")) {
    renamed.replace(at, 11, "name=\"Banner\" extra=\"1\"");
  }
  auto back = MakeRef<TXmlKinds>();
  LoadXML(*back, renamed);
  ExpectSameFilerKinds(*kinds, *back);

  // Elements in another order do not load.
  std::string reordered(kSampleXML);
  const std::string tiny = "  <integer8 name=\"Tiny\">200</integer8>\r\n";
  const std::string real = "  <real name=\"Real\">-1.5E-7</real>\r\n";
  // This step leaves two copies of the real line, so the next one searches from the end to replace
  // the original and not the copy just placed.
  reordered.replace(reordered.find(tiny), tiny.size(), real);
  reordered.replace(reordered.rfind(real), real.size(), tiny);
  EXPECT_EQ(FilerMessageOf<EAdvStream>([&] { LoadXML(*back, reordered); }),
            "(TAdvXMLParser.ConsumeOpen): Expected 'integer8' but found 'real'");
}

TEST(AdvXMLFilers, MakesObjectsOnlyOfTheExpectedClass) {
  RegisterXmlClasses();
  // Gives the class a second stored name beside its own, so a file that says TOldLeaf still makes
  // a TXmlLeaf.
  Factory().Register(&TXmlLeaf::ClassInfo(), "TOldLeaf");
  auto chain = LeafOf("a", LeafOf("b"));
  const std::string xml = SavedXML(*chain);

  // An empty variable gets a new object; a held one is filled in place.
  auto back = MakeRef<TXmlLeaf>();
  // release and reset move the leaf into the field while the raw pointer keeps its address, which
  // must be unchanged after the load.
  TXmlLeaf* held = LeafOf("held").release();
  back->next.reset(held);
  LoadXML(*back, xml);
  EXPECT_EQ(back->next.get(), held);
  EXPECT_EQ(held->name, "b");

  struct Case {
    std::string stored;   // the class name of the nested object
    bool hold;            // the variable holds a leaf
    std::string message;  // empty: loads
  };
  const Case cases[] = {
      {"TOldLeaf", false, ""},
      {"TOldLeaf", true, ""},  // an alias matches the class it stands for
      {"TXmlOther", true,
       "(TAdvXMLReader.DefineObject): Expected object TXmlLeaf but found object TXmlOther"},
      {"TXmlOther", false,
       "(TAdvXMLReader.DefineObject): Expected object TXmlLeaf but found object TXmlOther"},
      {"TXmlPlain", false, "Expected object TXmlLeaf but found object TXmlPlain"},
      {"TNobody", false, "Unknown class TNobody"},
      {"", false, "Unknown class "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    std::string edited = xml;
    // The four spaces select the nested leaf: the line after the root's tag is indented by only
    // two and does not match.
    const std::string nested = "classname=\"TXmlLeaf\">\r\n    <string";
    edited.replace(edited.find(nested), nested.size(),
                   "classname=\"" + c.stored + "\">\r\n    <string");
    auto target = MakeRef<TXmlLeaf>();
    if (c.hold) target->next = LeafOf("held");
    const int made_before = TXmlOther::made;
    // Caught as EAdvanced, which takes in both the reader's refusal of a class and the error for
    // an unknown class name.
    const std::string message = FilerMessageOf([&] { LoadXML(*target, edited); });
    if (c.message.empty()) {
      EXPECT_EQ(message, "<nothing raised>");
      ASSERT_TRUE(target->next);
      EXPECT_EQ(target->next->name, "b");
    } else {
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
      EXPECT_EQ(TXmlOther::made, made_before);  // checked before anything is made
    }
  }

  // An untyped variable takes any persistent class, but never a plain one.
  TXMLFragment plain("<object name=\"o\" classname=\"TXmlPlain\"></object>");
  // A variable of the base type rules out no class by itself, so the refusal must come from the
  // separate rule that a stored object has to be persistent.
  TAdvObject* object = nullptr;
  EXPECT_NE(FilerMessageOf<EAdvFiler>([&] {
              plain.reader->DefineObject(object);
            }).find("Object TXmlPlain is not persistent"),
            std::string::npos);
  EXPECT_EQ(object, nullptr);
}

TEST(AdvXMLFilers, ObjectFieldsOfNilOrMissingValues) {
  RegisterXmlClasses();
  // Nil releases the held object.
  TXMLFragment fragment("<nil name=\"a\"></nil>\r\n<integer name=\"b\">5</integer>\r\n");
  TRef<TXmlLeaf> held = LeafOf("held");
  TXmlLeaf* raw = held.get();
  raw->Link();  // watch it survive the variable's release
  fragment.reader->Field("a").DefineObject(held);
  EXPECT_FALSE(held);
  // The count leaves out the first reference: Link raised it from 0 to 1, and the reader's release
  // brought it back to 0 with the leaf still alive.
  EXPECT_EQ(raw->ReferenceCount(), 0);  // only the test's own reference is left
  // Gives up the reference taken with Link; without this the leaf would leak.
  raw->Free();

  // An element of another type is no object field.
  TRef<TXmlLeaf> kept = LeafOf("kept");
  // The nil element has been consumed, so the integer comes next. The error is raised before the
  // variable is touched, which is why the leaf is still there afterwards.
  EXPECT_EQ(FilerMessageOf<EAdvFiler>([&] { fragment.reader->DefineObject(kept); }),
            "(TAdvXMLReader.DefineObject): Expected an object or nil but found 'integer'");
  EXPECT_EQ(kept->name, "kept");
  auto root = LeafOf("root");
  EXPECT_NE(FilerMessageOf<EAdvFiler>([&] {
              LoadXML(*root, "<?xml version=\"1.0\"?>\r\n<object name=\"XmlLeaf\">");
            }).find("Expected an object or nil but found '?xml'"),
            std::string::npos);

  // A file written before a trailing object field existed still loads.
  root->next = LeafOf("kept");
  LoadXML(*root,
          "<object name=\"XmlLeaf\" classname=\"TXmlLeaf\">\r\n"
          "  <string name=\"Name\"><![CDATA[a]]></string>\r\n"
          "</object>\r\n");
  EXPECT_EQ(root->name, "a");
  ASSERT_TRUE(root->next);
  EXPECT_EQ(root->next->name, "kept");

  // A stored nil root leaves the object that loads it alive.
  root->name = "root";
  EXPECT_NE(FilerMessageOf<EAdvFiler>([&] {
              LoadXML(*root, "<nil name=\"XmlLeaf\"></nil>");
            }).find("Expected object TXmlLeaf but found nil"),
            std::string::npos);
  EXPECT_EQ(root->name, "root");
  EXPECT_EQ(root->ReferenceCount(), 0);
}

TEST(AdvXMLFilers, PeekNamesTheNextElement) {
  struct Case {
    const char* xml;
    TAdvFilerType type;
  };
  // Leading white space is passed over, and element names match in any case. A close tag counts as
  // End, while a list item and a markup comment have no type and give Unknown.
  const Case cases[] = {
      {"<integer name=\"a\">1</integer>", TAdvFilerType::Integer},
      {"  <object name=\"a\" classname=\"T\">", TAdvFilerType::Object},
      {"<nil name=\"a\"></nil>", TAdvFilerType::Nil},
      {"</object>", TAdvFilerType::End},
      {"<item name=\"Item[0]\">", TAdvFilerType::Unknown},
      {"<!-- note -->", TAdvFilerType::Unknown},
      {"<STRING name=\"a\">", TAdvFilerType::String},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    TXMLFragment fragment(c.xml);
    EXPECT_EQ(fragment.reader->Peek(), c.type);
    EXPECT_EQ(fragment.reader->Peek(), c.type);  // peeked once
  }
}

TEST(AdvXMLFilers, ReadsTheClassNameOfEachObjectTagAlone) {
  TXMLFragment fragment("<object name=\"a\" classname=\"TFirst\"><object>");
  std::string name;
  fragment.reader->DefineClass(name);
  EXPECT_EQ(name, "TFirst");
  // Attribute names are found in any case: the tag spells this one in lower case.
  EXPECT_TRUE(fragment.reader->Attributes().Exists("NAME"));
  // The second tag has no attributes. name still holds "TFirst" from the call before, so it must
  // be emptied and not merely left alone.
  fragment.reader->DefineClass(name);
  EXPECT_EQ(name, "");  // not the previous tag's
  EXPECT_FALSE(fragment.reader->Attributes().Exists("classname"));
}

TEST(AdvXMLFilers, TranslatesClassNamesBothWays) {
  RegisterXmlClasses();
  auto chain = LeafOf("a", LeafOf("b"));
  auto memory = MakeRef<TAdvStretchMemory>();
  {
    auto writer = TAdvFiler::CreateOn<TTranslatedXMLWriter>(memory.get());
    // The writer's pair runs from the class name to the stored name; the reader's pair below runs
    // the other way.
    writer->AddTranslation("TXmlLeaf", "TProfiles");
    TAdvObject* object = chain.get();
    writer->Field("Root").DefineObject(object);
  }
  const std::string xml = XmlTextOf(*memory);
  // Two leaves were written, one inside the other, so this shows that the nested one is translated
  // as well.
  EXPECT_EQ(xml.find("TXmlLeaf"), std::string::npos);
  EXPECT_TRUE(xml.starts_with("<object name=\"Root\" classname=\"TProfiles\">\r\n")) << xml;

  // "TProfiles" is registered nowhere: only the translation makes it.
  memory->Reset();
  auto reader = TAdvFiler::CreateOn<TTranslatedXMLReader>(memory.get());
  reader->AddTranslation("TProfiles", "TXmlLeaf");
  TRef<TXmlLeaf> back;
  // Read without a Field call, since keys are not compared on reading and the stored name "Root"
  // is passed over.
  reader->DefineObject(back);
  ASSERT_TRUE(back);
  ASSERT_TRUE(back->next);
  EXPECT_EQ(back->next->name, "b");

  memory->Reset();
  auto plain = TAdvFiler::CreateOn<TAdvXMLReader>(memory.get());
  TRef<TXmlLeaf> untranslated;
  EXPECT_NE(FilerMessageOf([&] { plain->DefineObject(untranslated); }).find("Unknown class TProfiles"),
            std::string::npos);
}

TEST(AdvXMLFilers, BoundsTheNestingOfStoredObjects) {
  RegisterXmlClasses();
  auto make_chain = [](int length) {
    TRef<TXmlLeaf> chain;
    // Builds from the inside out: each new link becomes the outermost one and holds the chain made
    // so far.
    for (int i = 0; i < length; ++i) chain = LeafOf("n", std::move(chain));
    return chain;
  };
  // Each link is one object element and its values one more: the limit
  // allows one link less.
  auto fits = make_chain(kXMLMaxDepth - 1);
  auto back = MakeRef<TXmlLeaf>();
  LoadXML(*back, SavedXML(*fits));

  // The reader refuses a document nested deeper, so the writer does not make
  // one, and a save to a file fails before the old file is replaced.
  std::string deep_xml;
  // Opens 257 objects, one past the limit, and closes none: the depth error must come on the way
  // down, before the reader can run out of text.
  for (int i = 0; i < kXMLMaxDepth + 1; ++i) {
    deep_xml += "<object name=\"Next\" classname=\"TXmlLeaf\"><string name=\"Name\">n</string>";
  }
  const std::string message = FilerMessageOf<EAdvFiler>([&] { LoadXML(*back, deep_xml); });
  EXPECT_NE(message.find("nested deeper than 256 levels"), std::string::npos) << message;

  support_testing::TTempFolder folder;
  const std::string file = folder.File("chain.xml");
  fits->SaveToFileWith(file, &TAdvXMLWriter::ClassInfo());
  const std::string saved = support_testing::ReadWholeFile(file);
  // 256 links put the name of the innermost at level 257, which is why the error comes from
  // DefineString and not from DefineObject.
  auto deep = make_chain(kXMLMaxDepth);
  EXPECT_EQ(FilerMessageOf<EAdvFiler>([&] { deep->SaveToFileWith(file, &TAdvXMLWriter::ClassInfo()); }),
            "(TAdvXMLWriter.DefineString): Elements nested deeper than 256 levels cannot be read "
            "back");
  EXPECT_EQ(support_testing::ReadWholeFile(file), saved);
  EXPECT_EQ(folder.Entries().size(), 1u);  // no temporary file left behind
}

TEST(AdvXMLFilers, ReportsATruncatedDocument) {
  RegisterXmlClasses();
  const std::string xml(kSampleXML);
  auto memory = MemoryWith(xml.substr(0, xml.size() / 2));
  // The cache stands between the memory and the reader, so the missing half must be noticed
  // through a buffered stream too. The memory is declared first and outlives the cache built on
  // it.
  auto cache = TAdvCacheAdapter::CreateSized(memory.get(), TAdvCacheAdapter::kDefaultCacheSize);
  auto back = MakeRef<TXmlKinds>();
  const std::string message = FilerMessageOf<EAdvStream>(
      [&] { back->LoadFromStreamWith(cache.get(), &TAdvXMLReader::ClassInfo()); });
  EXPECT_NE(message.find("Unexpected end of the XML text at offset"), std::string::npos) << message;
}

}  // namespace
