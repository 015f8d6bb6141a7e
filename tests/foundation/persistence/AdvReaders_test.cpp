// Reading the tagged form: look-ahead, objects, and damaged or hostile input.

#include "foundation/persistence/AdvReaders.h"

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "foundation/collections/AdvLists.h"
#include "foundation/collections/AdvSets.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/streams/AdvCacheAdapters.h"
#include "tests/foundation/persistence/FilerKindsTesting.h"
#include "tests/foundation/persistence/PersistenceTesting.h"
#include "tests/foundation/persistence/SourcesTesting.h"

namespace {

// Makes a tagged reader directly on a stream that the calling test holds, for tests that call
// single Define methods instead of loading a whole root.
TRef<TAdvReader> ReaderOn(TAdvStream* stream) { return TAdvFiler::CreateOn<TAdvReader>(stream); }

TEST(AdvReaders, WrongTypeNamesBothTypes) {
  // The first byte is the type tag, here Integer, and the next four are the value 1, lowest byte
  // first.
  auto memory = MemoryOf(Bytes({2, 1, 0, 0, 0}));
  auto reader = ReaderOn(memory.get());
  std::string text;
  try {
    reader->DefineString(text);
    FAIL();
  } catch (const EAdvFiler& e) {
    EXPECT_EQ(e.Message(), "(TAdvReader.DefineValue): Expected 'String', but found 'Integer'");
  }
  // A zero byte (never written) is a type of its own, not "no look-ahead".
  auto zero = MemoryOf(Bytes({0, 2, 1, 0, 0, 0}));
  // If zero meant that nothing had been peeked, DefineInteger would fetch the next byte, 2, as the
  // type and succeed with the value 1. The valid integer after the zero is there to expose that.
  auto zero_reader = ReaderOn(zero.get());
  EXPECT_EQ(zero_reader->Peek(), TAdvFilerType::Unknown);
  int32_t value = 0;
  EXPECT_EQ(TextOf<EAdvFiler>([&] { zero_reader->DefineInteger(value); }),
            "(TAdvReader.DefineValue): Expected 'Integer', but found 'Unknown'");
}

TEST(AdvReaders, PeekReadsTheTypeByteOnce) {
  auto memory = MemoryOf(Bytes({2, 5, 0, 0, 0, 9}));
  auto reader = ReaderOn(memory.get());
  EXPECT_EQ(reader->Peek(), TAdvFilerType::Integer);
  EXPECT_EQ(reader->Peek(), TAdvFilerType::Integer);
  // Both peeks together consume one byte. DefineInteger then uses the remembered type and reads
  // only the four value bytes, which moves the position from 1 to 5.
  EXPECT_EQ(memory->GetPosition(), 1);
  int32_t value = 0;
  reader->DefineInteger(value);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(memory->GetPosition(), 5);
  EXPECT_EQ(reader->Peek(), TAdvFilerType::End);
}

// Version 2 added a trailing field; files of version 1 end before it.
class TTestSettings : public TAdvPersistent {
  ADV_CLASS(TTestSettings, TAdvPersistent)
  void Define(TAdvFiler& filer) override {
    inherited::Define(filer);
    filer.Field("Name").DefineString(name);
    // Define serves both directions. A writer takes the first half of the condition and always
    // writes the colour, without being asked to peek; a reader looks for the end tag and skips the
    // field when the object stops there. This works only for fields at the very end, since the
    // tagged form stores no field names to tell a missing field from the next one.
    if (!IsA<TAdvReader>(&filer) || filer.Peek() != TAdvFilerType::End) {
      filer.Field("Colour").DefineInteger(colour);
    }
  }
  std::string name;
  int32_t colour = -1;
};

TEST(AdvReaders, PeekAllowsOptionalTrailingFields) {
  Factory().Register(&TTestSettings::ClassInfo());
  // A version 1 object by hand: class tag with a name of 13 letters, begin tag, the string "n",
  // and the end tag where version 2 would have the colour.
  auto old_file = MemoryOf(Bytes({7, 13}) + "TTestSettings" + Bytes({8, 3, 1, 0, 0, 0, 'n', 9}));
  auto settings = MakeRef<TTestSettings>();
  settings->LoadFromStream(old_file.get());
  EXPECT_EQ(settings->name, "n");
  // Still the initial value of the member, because Define left it untouched.
  EXPECT_EQ(settings->colour, -1);

  settings->colour = 4;
  auto new_file = MakeRef<TAdvStretchMemory>();
  settings->SaveToStream(new_file.get());
  // Saving leaves the position behind the last byte, so the stream has to be rewound before it is
  // read.
  new_file->Reset();
  auto back = MakeRef<TTestSettings>();
  back->LoadFromStream(new_file.get());
  EXPECT_EQ(back->colour, 4);
}

TEST(AdvReaders, HeldObjectIsFilledInPlaceAndNilReleasesIt) {
  RegisterTestClasses();
  auto stored = PairOf("outer", PairOf("inner"));
  auto memory = MakeRef<TAdvStretchMemory>();
  stored->SaveToStream(memory.get());

  auto target = PairOf("old", PairOf("kept"));
  // Kept as a raw pointer to compare identity only. It dangles once the second load below stores
  // nil over this object.
  TTestPair* held = target->next.get();
  memory->Reset();
  target->LoadFromStream(memory.get());
  EXPECT_EQ(target->name, "outer");
  EXPECT_EQ(target->next.get(), held);  // the same instance, filled
  EXPECT_EQ(held->name, "inner");

  // Now "inner" has a nested nil, stored over a held object.
  auto with_nil = PairOf("x");
  memory = MakeRef<TAdvStretchMemory>();
  with_nil->SaveToStream(memory.get());
  memory->Reset();
  // Reset just before the load, so that the count covers only the pair that the nil releases; the
  // other pairs of the test stay alive.
  TTestPair::destroyed = 0;
  target->LoadFromStream(memory.get());
  EXPECT_EQ(target->next, nullptr);
  EXPECT_EQ(TTestPair::destroyed, 1);
}

TEST(AdvReaders, EmptyVariableGetsAMadeObject) {
  RegisterTestClasses();
  auto memory = MakeRef<TAdvStretchMemory>();
  PairOf("a", PairOf("b", PairOf("c")))->SaveToStream(memory.get());
  memory->Reset();
  auto reader = ReaderOn(memory.get());
  TRef<TTestPair> made;
  reader->DefineObject(made);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name, "a");
  EXPECT_EQ(made->next->next->name, "c");
  // The variable is the only holder of the new object, so no reference from the making of it may
  // remain.
  EXPECT_EQ(made->ReferenceCount(), 0);
}

TEST(AdvReaders, ObjectErrors) {
  RegisterTestClasses();
  // Well-formed objects of classes that do not fit a TTestPair variable. Their names have 10
  // letters each, matching the length byte after the class tag.
  const std::string other = Bytes({7, 10}) + "TTestOther" + Bytes({8, 2, 1, 0, 0, 0, 9});
  const std::string plain = Bytes({7, 10}) + "TTestPlain" + Bytes({8, 9});
  struct Case {
    const char* what;
    std::string bytes;
    bool held;  // a TTestPair is held by the variable
    std::string text;
  };
  const Case cases[] = {
      {"held of another class", other, true,
       "(TAdvReader.DefineObject): Expected object TTestPair but found object TTestOther"},
      {"made of another class", other, false,
       "(TAdvReader.DefineObject): Expected object TTestPair but found object TTestOther"},
      {"not an object", Bytes({2, 1, 0, 0, 0}), false,
       "(TAdvReader.DefineObject): Expected an object or nil, but found 'Integer'"},
      {"unknown class", Bytes({7, 6}) + "TNoSuc" + Bytes({8, 9}), false,
       "(TAdvFactory.Make): Unknown class TNoSuc"},
      {"not persistent", plain, false,
       "(TAdvReader.DefineObject): Expected object TTestPair but found object TTestPlain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto memory = MemoryOf(c.bytes);
    auto reader = ReaderOn(memory.get());
    // With a held object the reader would fill it in place, and with an empty variable it would
    // have to make one. The class must be checked on both paths, and a failure must leave the
    // variable as it was.
    TRef<TTestPair> variable = c.held ? PairOf("held") : nullptr;
    TTestPair* before = variable.get();
    TTestOther::made = 0;
    EXPECT_EQ(TextOf([&] { reader->DefineObject(variable); }), c.text);
    EXPECT_EQ(variable.get(), before);
    EXPECT_EQ(TTestOther::made, 0);  // nothing of the wrong kind was made
  }
  // Untyped, a registered class that is not persistent is refused before it is made.
  auto memory = MemoryOf(plain);
  auto reader = ReaderOn(memory.get());
  // A variable of the base class accepts the stored class as such, so this reaches the persistence
  // check that the typed case above never gets to.
  TAdvObject* untyped = nullptr;
  EXPECT_EQ(TextOf<EAdvFiler>([&] { reader->DefineObject(untyped); }),
            "(TAdvReader.DefineObject): Object TTestPlain is not persistent");
  EXPECT_EQ(untyped, nullptr);
}

TEST(AdvReaders, LongClassNameComesBackUnchanged) {
  std::string name(255, 'N');
  name[0] = 'T';
  auto memory = MemoryOf(Written<TAdvWriter>([&](TAdvFiler& f) { f.DefineClass(name); }));
  // One byte for the tag, one for the length and 255 for the name, which is the longest that a
  // length of one byte can express.
  EXPECT_EQ(memory->GetSize(), 257);
  std::string back;
  ReaderOn(memory.get())->DefineClass(back);
  EXPECT_EQ(back, name);
}

TEST(AdvReaders, BinaryReaderHasNoLookAhead) {
  auto memory = MemoryOf(Bytes({10}));
  auto reader = TAdvFiler::CreateOn<TAdvBinaryReader>(memory.get());
  EXPECT_EQ(TextOf<EAdvFiler>([&] { reader->Peek(); }),
            "(TAdvBinaryReader.Peek): No look ahead allowed on a binary reader.");
  TAdvObject* object = nullptr;
  // DefineObject fails with the message of Peek, because it has to look at the type first to tell
  // nil from an object.
  EXPECT_EQ(TextOf<EAdvFiler>([&] { reader->DefineObject(object); }),
            "(TAdvBinaryReader.Peek): No look ahead allowed on a binary reader.");
}

TEST(AdvReaders, StoredLengthsAreBoundedByTheStream) {
  struct Case {
    const char* what;
    std::string bytes;
    std::function<void(TAdvFiler&)> define;
    std::string text;
  };
  std::string text;
  // The binary case stores 9 bytes that are all present in the stream, so only the comparison with
  // these 6 bytes of room can refuse it.
  uint8_t room[6];
  const Case cases[] = {
      {"huge string", Bytes({3, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'}),
       [&](TAdvFiler& f) { f.DefineString(text); },
       "(TAdvReader.DefineString): Stored length 2147483647 exceeds the 3 bytes left in the "
       "stream"},
      {"negative string", Bytes({3, 0xFF, 0xFF, 0xFF, 0xFF}),
       [&](TAdvFiler& f) { f.DefineString(text); },
       "(TAdvReader.DefineString): Invalid stored length -1"},
      {"long string past the end", Bytes({3, 0x00, 0x00, 0x02, 0x00}) + std::string(70000, 'x'),
       [&](TAdvFiler& f) { f.DefineString(text); },
       "(TAdvReader.DefineString): Stored length 131072 exceeds the 70000 bytes left in the "
       "stream"},
      {"short string past the end", Bytes({14, 200, 'a'}),
       [&](TAdvFiler& f) { f.DefineShortString(text); },
       "(TAdvStretchMemory.Read): Unable to read 200 bytes: 1 left"},
      {"binary beyond its room", Bytes({5, 9, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
       [&](TAdvFiler& f) { f.DefineBinary(room, sizeof room); },
       "(TAdvReader.DefineBinary): Stored length 9 exceeds the room of 6 bytes"},
      {"huge buffer", Bytes({8, 2, 0xF0, 0xFF, 0xFF, 0x7F, 5, 1, 0, 0, 0, 1, 9}),
       [&](TAdvFiler& f) { MakeRef<TAdvBuffer>()->Load(f); },
       "(TAdvReader.Load): Invalid stored buffer size 2147483632"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto memory = MemoryOf(c.bytes);
    auto reader = ReaderOn(memory.get());
    // The messages tell where each length is caught. String lengths with four bytes are compared
    // with what the stream has left, such as 131072 against 70000, while a short string, at most
    // 255 bytes long, is left to fail in the stream's own Read.
    EXPECT_EQ(TextOf([&] { c.define(*reader); }), c.text);
  }
}

TEST(AdvReaders, UnvouchedLengthFailsWithTheStream) {
  // This stream cannot say how much it has left, so the length 2147483647 cannot be refused up
  // front. The reader has to discover the end by reading, without first reserving the room that
  // the length claims.
  auto stream = MakeRef<TUnknownLengthStream>();
  stream->source = Bytes({3, 0xFF, 0xFF, 0xFF, 0x7F}) + std::string(100, 'x');
  auto reader = ReaderOn(stream.get());
  std::string text;
  EXPECT_EQ(TextOf<EAdvStream>([&] { reader->DefineString(text); }),
            "(TUnknownLengthStream.Read): Stream ended");
  EXPECT_LE(text.capacity(), 4u << 20);  // grown only step by step
  // The same reader is used again: the failed call had already consumed its type byte, so no stale
  // look-ahead may stand in front of the new data.
  stream->source = Bytes({3, 3, 0, 0, 0}) + "abc";
  stream->offset = 0;
  reader->DefineString(text);
  EXPECT_EQ(text, "abc");
}

TEST(AdvReaders, BoundsTheNestingOfObjectsBothWays) {
  RegisterTestClasses();
  TRef<TTestPair> chain;
  // Each pass wraps the previous chain, giving exactly as many nested pairs as allowed. The nil
  // inside the innermost pair passes through DefineObject too but does not count as a level.
  for (int i = 0; i < kMaxObjectDepth; ++i) chain = PairOf("n", std::move(chain));
  auto memory = MakeRef<TAdvStretchMemory>();
  chain->SaveToStream(memory.get());
  memory->Reset();
  auto back = MakeRef<TTestPair>();
  back->LoadFromStream(memory.get());

  // One level more is not written, and not read from any stream.
  auto deeper = PairOf("n", chain);
  auto unused = MakeRef<TAdvStretchMemory>();
  EXPECT_EQ(TextOf<EAdvFiler>([&] { deeper->SaveToStream(unused.get()); }),
            "(TAdvWriter.DefineObject): Objects are nested deeper than 256 levels");
  std::string stored;
  // Opens 257 pairs and closes none. The reader must stop at the header of the last one, before it
  // could notice that the rest of the data is absent.
  for (int i = 0; i <= kMaxObjectDepth; ++i)
    stored += Bytes({7, 9}) + "TTestPair" + Bytes({8, 3, 1, 0, 0, 0}) + "n";
  for (TSourceKind kind : kSourceKinds) {
    SCOPED_TRACE(SourceName(kind));
    TSource source(kind, stored);
    auto target = MakeRef<TTestPair>();
    EXPECT_EQ(TextOf([&] { target->LoadFromStream(source.Stream()); }),
              "(TAdvReader.DefineObject): Objects are nested deeper than 256 levels");
  }
}

// Every kind, the long ones longer than a decompressor's window, with a
// binary, a buffer and range sets besides.
class TLongKinds : public TTestKinds {
  ADV_CLASS(TLongKinds, TTestKinds)
  void Define(TAdvFiler& filer) override {
    inherited::Define(filer);
    // The size has to come before the bytes. When writing, it is taken from the string; when
    // reading, DefineInteger replaces it and the resize makes room before DefineBinary fills that
    // memory. With the other order a reader would have no room to read into.
    int32_t size = static_cast<int32_t>(bytes.size());
    filer.Field("Size").DefineInteger(size);
    bytes.resize(static_cast<std::size_t>(size));
    filer.Field("Bytes").DefineBinary(bytes.data(), size);
    filer.Field("Buffer").DefineObject(buffer);
    filer.Field("Ranges").DefineObject(ranges);
    filer.Field("LargeRanges").DefineObject(large_ranges);
  }
  std::string bytes;
  TRef<TAdvBuffer> buffer;
  TRef<TAdvSet> ranges;
  TRef<TAdvLargeSet> large_ranges;
};

TEST(AdvReaders, LongValuesOfEveryKindComeBackThroughAnyStream) {
  // The buffer and both sets are empty references in a fresh TLongKinds, so the reader must be
  // able to make them by their stored class names.
  Factory().RegisterArray(
      {&TAdvBuffer::ClassInfo(), &TAdvSet::ClassInfo(), &TAdvLargeSet::ClassInfo()});
  auto kinds = MakeRef<TLongKinds>();
  kinds->Fill();
  kinds->short_text = "short";  // the XML form writes a longer one whole
  kinds->text = samples::LogText(200'000);
  kinds->bytes = samples::RandomBytes(200'000);
  kinds->buffer = TAdvBuffer::CreateCapacity(200'000);
  const std::string buffer_bytes = samples::RandomBytes(200'000, 9);
  std::copy(buffer_bytes.begin(), buffer_bytes.end(), kinds->buffer->Data());
  kinds->ranges = MakeRef<TAdvSet>();
  kinds->large_ranges = MakeRef<TAdvLargeSet>();
  for (int32_t i = 0; i < 20'000; ++i) {
    // The ranges 0 to 1, 4 to 5, 8 to 9 and so on leave gaps and cannot merge, which is why
    // Count() below equals the number of calls. The large set starts at 8,000,000,000, beyond what
    // 32 bits can hold.
    kinds->ranges->AddRange(4 * i, 4 * i + 1);
    kinds->large_ranges->AddRange(int64_t{8'000'000'000} + 4 * i, int64_t{8'000'000'000} + 4 * i);
  }

  for (TAdvClass writer : {&TAdvWriter::ClassInfo(), &TAdvXMLWriter::ClassInfo()}) {
    auto memory = MakeRef<TAdvStretchMemory>();
    kinds->SaveToStreamWith(memory.get(), writer);
    const std::string saved = BytesOf(*memory);
    // The reader has to match the form that the writer produced, tagged or XML.
    const TAdvClass reader =
        writer == &TAdvWriter::ClassInfo() ? &TAdvReader::ClassInfo() : &TAdvXMLReader::ClassInfo();
    for (TSourceKind kind : kSourceKinds) {
      SCOPED_TRACE(std::string(writer->name) + " through " + SourceName(kind));
      TSource source(kind, saved);
      auto back = MakeRef<TLongKinds>();
      back->LoadFromStreamWith(source.Stream(), reader);
      auto again = MakeRef<TAdvStretchMemory>();
      back->SaveToStreamWith(again.get(), writer);
      // Saving the loaded object again and comparing the bytes covers every field that Define
      // passes on, without naming each. EXPECT_TRUE keeps a failure from printing both long texts.
      EXPECT_TRUE(BytesOf(*again) == saved);
      EXPECT_EQ(back->text.size(), 200'000u);
      ASSERT_TRUE(back->ranges);
      EXPECT_EQ(back->ranges->Count(), 20'000);
    }
  }
}

// Every cut and every single damaged byte of a stored chain either loads or
// raises one of the system's exceptions.
TEST(AdvReaders, DamagedStreamsRaiseAndNeverCrash) {
  RegisterTestClasses();
  auto memory = MakeRef<TAdvStretchMemory>();
  PairOf("first", PairOf("second", PairOf("third")))->SaveToStream(memory.get());
  const std::string good = BytesOf(*memory);

  // The loop ends one byte short of the full length, so each stream lacks at least its final end
  // tag and every load has to raise.
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    auto truncated = MemoryOf(good.substr(0, cut));
    auto adapter = TAdvStreamAdapter::CreateOn<TAdvCacheAdapter>(truncated.get());
    auto target = MakeRef<TTestPair>();
    EXPECT_NE(TextOf([&] { target->LoadFromStream(adapter.get()); }), "<nothing raised>");
  }
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (int value : {0x00, 0x07, 0x0A, 0x7F, 0xFF}) {
      std::string damaged = good;
      damaged[at] = static_cast<char>(value);
      auto stream = MemoryOf(damaged);
      auto target = MakeRef<TTestPair>();
      // No outcome is expected here, since a changed letter in a name still loads as a valid pair.
      // Only exceptions derived from EAdvanced are caught; any other would escape and fail the
      // test.
      try {
        target->LoadFromStream(stream.get());
      } catch (const EAdvanced&) {
      }
    }
  }
}

}  // namespace

TEST(AdvReaders, AListWhoseItemFailsToLoadKeepsNoEmptyPlace) {
  RegisterFoundationClasses();
  RegisterTestClasses();
  auto list = MakeRef<TAdvList>();
  // release() gives up the hold of the temporary TRef, so the pair passes to the list instead of
  // being destroyed at the end of the statement.
  list->Add(PairOf("first").release());
  list->Add(PairOf("second", PairOf("inner")).release());
  auto memory = MakeRef<TAdvStretchMemory>();
  list->SaveToStream(memory.get());
  const std::string stored = BytesOf(*memory);

  // Cut inside the second item: the first loads, the second fails.
  auto cut = MemoryOf(stored.substr(0, stored.size() - 12));
  auto back = MakeRef<TAdvList>();
  EXPECT_THROW(back->LoadFromStream(cut.get()), EAdvanced);
  // A place reserved for the second item before it was read would make the count 2, with nil in
  // the last place. The item already loaded stays in the list despite the exception.
  ASSERT_EQ(back->Count(), 1);
  ASSERT_NE(back->GetObject(0), nullptr);
  EXPECT_EQ(static_cast<TTestPair*>(back->GetObject(0))->name, "first");
}
