/*
 * Checks that TAdvHolder and TAdvHolders, which keep values without the object they belong to,
 * write back what they read, both in the tagged binary form and, where an element exists, in XML.
 * KindCases pairs holders with their exact tagged bytes, and three of the tests run over that
 * table. Describe turns a tree of holders into indented text so that whole trees can be compared
 * as strings. SavedWith and LoadedWith send one holder through a chosen writer or reader class,
 * while the remaining tests cover groups, files, copying and refused input.
 */
#include "foundation/documents/AdvHolders.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/support/Locales.h"
#include "tests/foundation/persistence/PersistenceTesting.h"

namespace {

// One line per holder, nested holders indented: "Integer -2", "Object TFoo".
void Describe(const TAdvHolders& holders, const std::string& indent, std::string& out);

// Gives one line for a plain value; for an Object it calls the list overload, which calls back
// here for each nested holder, two spaces deeper. ObjectHolder("TFoo", "a") thus becomes "Object
// TFoo", then "Begin", "String 'a'" and "End", each indented. Kinds without a case of their own,
// such as Nil, show just their name.
std::string Describe(const TAdvHolder& holder, const std::string& indent = {}) {
  const TAdvFilerType type = holder.ValueType();
  std::string line = indent + FilerTypeName(type);
  switch (type) {
    case TAdvFilerType::Boolean:
      line += holder.BooleanValue() ? " true" : " false";
      break;
    case TAdvFilerType::Integer:
    case TAdvFilerType::Integer16:
    case TAdvFilerType::Integer8:
    case TAdvFilerType::Enumerated:
    case TAdvFilerType::Character:
      // These five kinds share IntegerValue, so the Character 'x' is shown as 120.
      line += " " + std::to_string(holder.IntegerValue());
      break;
    case TAdvFilerType::Integer64:
      line += " " + std::to_string(holder.Integer64Value());
      break;
    case TAdvFilerType::Real:
      line += " " + std::to_string(holder.RealValue());
      break;
    case TAdvFilerType::String:
    case TAdvFilerType::ShortString:
      line += " '" + holder.StringValue() + "'";
      break;
    case TAdvFilerType::Object:
      line += " " + holder.Holders()->GetClassName() + "\n";
      Describe(*holder.Holders(), indent + "  ", line);
      // Returns early because the nested lines already end in a line break; the shared return
      // below would add an empty line.
      return line;
    default:
      break;
  }
  return line + "\n";
}

void Describe(const TAdvHolders& holders, const std::string& indent, std::string& out) {
  for (int32_t i = 0; i < holders.Count(); ++i) out += Describe(*holders.GetHolder(i), indent);
}

std::string Describe(const TAdvHolders& holders) {
  std::string out;
  Describe(holders, {}, out);
  return out;
}

TRef<TAdvHolder> Holder(TAdvFilerType type, const std::function<void(TAdvHolder&)>& fill = {}) {
  auto holder = MakeRef<TAdvHolder>();
  // The type has to be set before `fill` runs, since changing the type clears the value.
  holder->SetValueType(type);
  if (fill) fill(*holder);
  return holder;
}

// release() passes the caller's reference on to the list, which keeps the holder after this
// function has returned.
void Append(TAdvHolders& holders, TRef<TAdvHolder> holder) { holders.Add(holder.release()); }

// An Object value of class `name` whose group holds one string.
TRef<TAdvHolder> ObjectHolder(const std::string& name, const std::string& text) {
  // Only after the type is Object is there a nested list to fill; for an Integer, Holders() is
  // null. The Begin and End markers are entries in that list like any other, which puts the string
  // at index 1.
  auto holder = Holder(TAdvFilerType::Object);
  holder->Holders()->SetStoredClassName(name);
  Append(*holder->Holders(), Holder(TAdvFilerType::Begin));
  Append(*holder->Holders(),
         Holder(TAdvFilerType::String, [&](TAdvHolder& h) { h.SetStringValue(text); }));
  Append(*holder->Holders(), Holder(TAdvFilerType::End));
  return holder;
}

template <class W>
std::string SavedWith(TAdvPersistent& persistent) {
  return Written<W>([&](TAdvFiler& filer) { persistent.Save(filer); });
}

// Loads one holder from `bytes` with a reader of class R.
template <class R>
TRef<TAdvHolder> LoadedWith(const std::string& bytes) {
  // Declared before the reader that works on it, so it is destroyed after the reader.
  auto memory = MemoryOf(bytes);
  auto reader = TAdvFiler::CreateOn<R>(memory.get());
  auto holder = MakeRef<TAdvHolder>();
  holder->Load(*reader);
  return holder;
}

struct KindCase {
  TRef<TAdvHolder> holder;
  std::string bytes;  // the tagged form
};

// The first byte of each form is the tag of the kind, and numbers follow it low byte first:
// Integer -2 is tag 2, then FE FF FF FF. A String carries a four-byte length, a ShortString and an
// object's class name a one-byte length. The object's fields then stand between Begin (8) and End
// (9). Each call builds new holders, so a test may move them out of its table.
std::vector<KindCase> KindCases() {
  using T = TAdvFilerType;
  return {
      {Holder(T::Boolean, [](TAdvHolder& h) { h.SetBooleanValue(true); }), Bytes({1, 1})},
      {Holder(T::Integer, [](TAdvHolder& h) { h.SetIntegerValue(-2); }),
       Bytes({2, 0xFE, 0xFF, 0xFF, 0xFF})},
      {Holder(T::String, [](TAdvHolder& h) { h.SetStringValue("ab"); }),
       Bytes({3, 2, 0, 0, 0}) + "ab"},
      {Holder(T::Real, [](TAdvHolder& h) { h.SetRealValue(-2.5); }),
       Bytes({4, 0, 0, 0, 0, 0, 0, 4, 0xC0})},
      {Holder(T::Nil), Bytes({10})},
      {Holder(T::Begin), Bytes({8})},
      {Holder(T::End), Bytes({9})},
      {Holder(T::Integer64, [](TAdvHolder& h) { h.SetInteger64Value(-9000000000); }),
       Bytes({11, 0x00, 0xE6, 0x8E, 0xE7, 0xFD, 0xFF, 0xFF, 0xFF})},
      {Holder(T::Integer16, [](TAdvHolder& h) { h.SetIntegerValue(-1); }), Bytes({12, 0xFF, 0xFF})},
      {Holder(T::Integer8, [](TAdvHolder& h) { h.SetIntegerValue(200); }), Bytes({13, 200})},
      {Holder(T::Enumerated, [](TAdvHolder& h) { h.SetIntegerValue(3); }), Bytes({6, 3})},
      {Holder(T::Character, [](TAdvHolder& h) { h.SetIntegerValue('x'); }), Bytes({16, 'x'})},
      {Holder(T::ShortString, [](TAdvHolder& h) { h.SetStringValue("hi"); }),
       Bytes({14, 2}) + "hi"},
      {Holder(T::Set), Bytes({15})},
      {Holder(T::Unknown), Bytes({0})},
      {ObjectHolder("TFoo", "a"),
       Bytes({7, 4}) + "TFoo" + Bytes({8, 3, 1, 0, 0, 0}) + "a" + Bytes({9})},
  };
}

TEST(AdvHolders, EveryKindRoundTripsInTheTaggedForm) {
  for (KindCase& c : KindCases()) {
    const std::string described = Describe(*c.holder);
    SCOPED_TRACE(described);
    // The bytes are compared with fixed ones before reading back, because a writer and a reader
    // that are wrong in the same way would still round-trip.
    EXPECT_EQ(SavedWith<TAdvWriter>(*c.holder), c.bytes);
    auto back = LoadedWith<TAdvReader>(c.bytes);
    EXPECT_EQ(Describe(*back), described);
  }
}

TEST(AdvHolders, ValuesRoundTripInTheXMLForm) {
  TLocaleScope locale{TLocale{}};
  using T = TAdvFilerType;
  auto list = MakeRef<TAdvHolders>();
  for (KindCase& c : KindCases()) {
    const T type = c.holder->ValueType();
    if (type == T::Object) {
      EXPECT_NE(TextOf<EAdvFiler>([&] { SavedWith<TAdvXMLWriter>(*c.holder); })
                    .find("Object values are not supported in the XML form"),
                std::string::npos);
    }
    // No element stands for these in the XML form (see AdvHolders.h).
    if (type == T::Begin || type == T::End || type == T::Object || type == T::Unknown) continue;
    // Character and ShortString come back as String and would spoil the comparison of the whole
    // list further down, so they stay out of it. Of the 16 cases, four have no element and these
    // two are left out, which gives the 10 values counted at the end.
    if (type != T::Character && type != T::ShortString) {
      // A clone goes into the list because the holder itself is still needed for the checks below.
      list->Add(TRef<TAdvHolder>(AdvClone(c.holder.get())).release());
    }
    const std::string described = Describe(*c.holder);
    SCOPED_TRACE(described);
    const std::string xml = SavedWith<TAdvXMLWriter>(*c.holder);
    auto back = LoadedWith<TAdvXMLReader>(xml);
    if (type == T::Character || type == T::ShortString) {
      // The text survives but the kind does not: both kinds are read back as a plain String.
      EXPECT_EQ(back->ValueType(), T::String);
      EXPECT_EQ(back->StringValue(), type == T::Character ? "x" : "hi");
    } else {
      EXPECT_EQ(Describe(*back), described);
    }
  }
  EXPECT_EQ(
      SavedWith<TAdvXMLWriter>(*Holder(T::Integer, [](TAdvHolder& h) { h.SetIntegerValue(7); })),
      "<integer name=\"\">7</integer>\r\n");

  // A list as a bare sequence of value lines, read up to the end of the text.
  auto memory = MakeRef<TAdvStretchMemory>();
  list->SaveToStreamWith(memory.get(), &TAdvXMLWriter::ClassInfo());
  memory->Reset();
  auto back = MakeRef<TAdvHolders>();
  back->LoadFromStreamWith(memory.get(), &TAdvXMLReader::ClassInfo());
  EXPECT_EQ(Describe(*back), Describe(*list));
  EXPECT_EQ(back->Count(), 10);

  // An object element cannot be read as a holder.
  auto object_xml = MemoryOf("<object name=\"a\" classname=\"TAdvStrings\">\r\n</object>\r\n");
  EXPECT_NE(TextOf<EAdvFiler>([&] {
              back->LoadFromStreamWith(object_xml.get(), &TAdvXMLReader::ClassInfo());
            }).find("Object values are not supported in the XML form"),
            std::string::npos);
}

TEST(AdvHolders, FileRoundTripIsTheBareSequence) {
  TTempFolder folder;
  const std::string name = folder.File("values.bin");
  auto holders = MakeRef<TAdvHolders>();
  std::string expected;
  for (KindCase& c : KindCases()) {
    // Only the holder is moved out of the case; its bytes are still there for the next line. The
    // expected file is these byte strings one after another, with no count in front.
    Append(*holders, std::move(c.holder));
    expected += c.bytes;
  }
  holders->SaveToFile(name);

  EXPECT_EQ(ReadWholeFile(name), expected);  // no root object around the values

  auto back = MakeRef<TAdvHolders>();
  Append(*back, Holder(TAdvFilerType::Integer));  // replaced by the file's values
  back->LoadFromFile(name);
  EXPECT_EQ(Describe(*back), Describe(*holders));
  // Saving must leave no second file, such as a temporary one, beside the target.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"values.bin"});
}

// One Load reads a single value, unless that value is a Begin: then it goes on until the End that
// closes it. What it leaves unread shows where it stopped.
TEST(AdvHolders, LoadReadsOneValueOrOneGroup) {
  struct Case {
    std::string bytes;
    std::string loaded;
    int64_t left;  // bytes after what one Load reads
  };
  const std::string integer = Bytes({2, 1, 0, 0, 0});
  // In the second case the depth goes 1, 2, 1, stays at 1 for the integer and reaches 0 at the
  // last End, so the five bytes of the integer after it remain. In the third case the End closes
  // nothing and is taken alone, which leaves the two bytes 8 and 9.
  const Case cases[] = {
      {integer + integer, "Integer 1\n", 5},
      {Bytes({8, 8, 9}) + integer + Bytes({9}) + integer, "Begin\nBegin\nEnd\nInteger 1\nEnd\n", 5},
      {Bytes({9, 8, 9}), "End\n", 2},  // a stray End is one value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loaded);
    auto memory = MemoryOf(c.bytes);
    auto reader = TAdvFiler::CreateOn<TAdvReader>(memory.get());
    auto holders = MakeRef<TAdvHolders>();
    holders->Load(*reader);
    EXPECT_EQ(Describe(*holders), c.loaded);
    EXPECT_EQ(memory->Readable(), c.left);
  }
}

TEST(AdvHolders, StoredObjectKeepsItsClassNameAndBytes) {
  RegisterFoundationClasses();
  auto strings = MakeRef<TAdvStrings>();
  strings->Add("ab");
  auto memory = MakeRef<TAdvStretchMemory>();
  strings->SaveToStream(memory.get());
  const std::string stored = BytesOf(*memory);

  auto holder = LoadedWith<TAdvReader>(stored);
  ASSERT_EQ(holder->ValueType(), TAdvFilerType::Object);
  // A list with a stored class name gives that name as its own class name too; a list without one,
  // as at the end of this test, gives "TAdvHolders".
  EXPECT_EQ(holder->Holders()->StoredClassName(), "TAdvStrings");
  EXPECT_EQ(holder->Holders()->GetClassName(), "TAdvStrings");
  // The outer Begin and End enclose the object's fields, the inner pair the sequence of strings.
  EXPECT_EQ(Describe(*holder),
            "Object TAdvStrings\n  Begin\n  Begin\n  String 'ab'\n  End\n  End\n");
  EXPECT_EQ(SavedWith<TAdvWriter>(*holder), stored);

  // Saved as a field, the holders stand for the stored class.
  TAdvObject* parts = holder->Holders();
  // Going through DefineObject must give the same bytes as the TAdvStrings did, so the writer has
  // to put down the stored class name and not "TAdvHolders".
  auto as_field = Written<TAdvWriter>([&](TAdvFiler& f) { f.DefineObject(parts); });
  EXPECT_EQ(as_field, stored);
  EXPECT_EQ(MakeRef<TAdvHolders>()->GetClassName(), "TAdvHolders");
}

TEST(AdvHolders, UnsupportedAndDamagedInputRaises) {
  // Tag 5, a four-byte length of 1 and one data byte: the value is complete, so it is refused for
  // its kind and not for being cut short.
  const std::string binary = Bytes({5, 1, 0, 0, 0, 42});
  EXPECT_NE(TextOf<EAdvFiler>([&] { LoadedWith<TAdvReader>(binary); }).find("Binary not supported"),
            std::string::npos);
  auto holder = Holder(TAdvFilerType::Binary);
  EXPECT_NE(TextOf<EAdvFiler>([&] { SavedWith<TAdvWriter>(*holder); }).find("(TAdvHolder.Define)"),
            std::string::npos);

  // Nesting from a file is bounded: Begin levels and objects inside objects.
  std::string objects;
  // Each round opens one more object named "A" and its group, and closes neither.
  for (int i = 0; i < 2000; ++i) objects += Bytes({7, 1}) + "A" + Bytes({8});
  // 5000 Begin tags and 2000 nested objects both go well past 1024 levels. The bound must stop the
  // load before it comes to the end of the bytes, which would raise a different message.
  for (const std::string& bytes : {std::string(5000, '\x08'), objects}) {
    SCOPED_TRACE(bytes.substr(0, 20));
    auto memory = MemoryOf(bytes);
    auto reader = TAdvFiler::CreateOn<TAdvReader>(memory.get());
    auto holders = MakeRef<TAdvHolders>();
    EXPECT_NE(TextOf<EAdvFiler>([&] { holders->Load(*reader); }).find("nested deeper than 1024"),
              std::string::npos);
  }

  // The XML form has no element for a group or a part of one, and none for
  // other names: each is refused rather than read as nothing, again and again.
  const std::pair<const char*, const char*> xml_cases[] = {
      {"<begin name=\"\"></begin>", "'<begin>'"},
      {"<end name=\"\"></end>", "'<end>'"},
      {"<integer name=\"a\">1</integer></x>", "'</x>'"},
      {"<item name=\"Item[0]\"></item>", "'<item>'"},
      {"<!-- a comment -->", "'<!-- a comment -->'"},
      {"<unknown>", "'<unknown>'"},
  };
  for (const auto& [xml, found] : xml_cases) {
    SCOPED_TRACE(xml);
    auto memory = MemoryOf(xml);
    auto holders = MakeRef<TAdvHolders>();
    const std::string message = TextOf<EAdvFiler>(
        [&] { holders->LoadFromStreamWith(memory.get(), &TAdvXMLReader::ClassInfo()); });
    // The whole message is compared, so it must name the tag that was found. In the third case the
    // integer is read first and the error is about the "</x>" behind it.
    EXPECT_EQ(message, std::string("(TAdvHolder.Load): Expected a value but found ") + found);
  }
}

TEST(AdvHolders, TypeChangesClearAndCopiesAreDeep) {
  auto holder = Holder(TAdvFilerType::String, [](TAdvHolder& h) { h.SetStringValue("x"); });
  // Setting the type it already has keeps the value; only a real change clears it.
  holder->SetValueType(TAdvFilerType::String);
  EXPECT_EQ(holder->StringValue(), "x");
  holder->SetValueType(TAdvFilerType::Integer);
  EXPECT_EQ(holder->StringValue(), "");
  EXPECT_EQ(holder->Holders(), nullptr);

  auto object = ObjectHolder("TFoo", "a");
  TRef<TAdvHolder> copy(static_cast<TAdvHolder*>(object->Clone()));
  EXPECT_EQ(Describe(*copy), Describe(*object));
  // If both shared one list, the change below would show in the original as well.
  ASSERT_NE(copy->Holders(), object->Holders());
  // Index 1 is the string, between the Begin at 0 and the End at 2.
  copy->Holders()->GetHolder(1)->SetStringValue("changed");
  EXPECT_EQ(object->Holders()->GetHolder(1)->StringValue(), "a");

  // The target is an Integer holder at this point, so Assign has to take over the type together
  // with the nested list.
  holder->Assign(object.get());
  EXPECT_EQ(Describe(*holder), Describe(*object));
  // Any message will do here; the comparison is with the text that stands for "no exception". The
  // list below must refuse a foreign class in the same way.
  EXPECT_NE(TextOf<EAdvAssign>([&] { holder->Assign(MakeRef<TAdvStrings>().get()); }),
            "<nothing raised>");
  EXPECT_NE(TextOf<EAdvAssign>([&] { copy->Holders()->Assign(MakeRef<TAdvObjects>().get()); }),
            "<nothing raised>");
}

}  // namespace
