/*
 * Checks the filers that store objects as a stream of typed property values, by replacing that
 * stream with a vector of entries. The fixture shares one vector between a memory writer, which
 * appends, and a memory reader, which takes entries from the front and keeps its own position. A
 * test writes an object, inspects or edits the entries, then reads them back from the same vector.
 * The reader's position only moves forward, so a test that reads several streams attaches a new
 * memory reader for each. Errors are compared as text made of the raising method and the reason.
 */
#include "foundation/documents/AdvVCLFilers.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/persistence/FilerKindsTesting.h"
#include "tests/foundation/persistence/PersistenceTesting.h"

namespace {

// A property stream in memory: one entry per value.
struct TEntry {
  // The defaults let a kind stand alone, and since the constructor is not explicit, the case
  // tables can write an entry as a braced list of kind, integer, real and text.
  TEntry(TPropertyValueKind kind, int64_t integer = 0, double real = 0, std::string text = {})
      : kind(kind), integer(integer), real(real), text(std::move(text)) {}
  TPropertyValueKind kind;
  int64_t integer;
  double real;
  std::string text;
};

class TMemoryPropertyWriter final : public TPropertyWriter {
 public:
  explicit TMemoryPropertyWriter(std::vector<TEntry>& entries) : entries_(entries) {}
  void WriteListBegin() override { entries_.push_back(TEntry{TPropertyValueKind::List}); }
  // A list has no end kind of its own: Null closes it, which is why ReadListEnd takes Null and a
  // written object ends with that kind.
  void WriteListEnd() override { entries_.push_back(TEntry{TPropertyValueKind::Null}); }
  void WriteBoolean(bool value) override {
    entries_.push_back(TEntry{value ? TPropertyValueKind::True : TPropertyValueKind::False});
  }
  void WriteInteger(int64_t value) override {
    // Picks the narrowest signed kind that holds the value, so the kind depends on the number and
    // not on the field's type: 200 is above INT8_MAX and becomes Int16, 4000000000 is above
    // INT32_MAX and stays Int64.
    TPropertyValueKind kind = TPropertyValueKind::Int64;
    if (value >= INT8_MIN && value <= INT8_MAX) {
      kind = TPropertyValueKind::Int8;
    } else if (value >= INT16_MIN && value <= INT16_MAX) {
      kind = TPropertyValueKind::Int16;
    } else if (value >= INT32_MIN && value <= INT32_MAX) {
      kind = TPropertyValueKind::Int32;
    }
    entries_.push_back(TEntry{kind, value});
  }
  void WriteFloat(double value) override {
    entries_.push_back(TEntry{TPropertyValueKind::Double, 0, value});
  }
  void WriteChar(char value) override {
    // A character is stored as kind String with one byte, while WriteString uses Utf8String, so
    // one cannot be read back as the other.
    entries_.push_back(TEntry{TPropertyValueKind::String, 0, 0, std::string(1, value)});
  }
  void WriteString(std::string_view value) override {
    entries_.push_back(TEntry{TPropertyValueKind::Utf8String, 0, 0, std::string(value)});
  }
  void WriteIdent(std::string_view value) override {
    entries_.push_back(TEntry{TPropertyValueKind::Ident, 0, 0, std::string(value)});
  }

 private:
  std::vector<TEntry>& entries_;
};

class TMemoryPropertyReader final : public TPropertyReader {
 public:
  explicit TMemoryPropertyReader(const std::vector<TEntry>& entries) : entries_(entries) {}
  uint8_t NextValue() override { return static_cast<uint8_t>(Peek().kind); }
  void ReadListBegin() override { Take(TPropertyValueKind::List); }
  void ReadListEnd() override { Take(TPropertyValueKind::Null); }
  bool ReadBoolean() override {
    // Asks for True only when True is next and for False otherwise, so an entry of another kind
    // fails in Take instead of reading as false.
    return Take(Peek().kind == TPropertyValueKind::True ? TPropertyValueKind::True
                                                        : TPropertyValueKind::False)
               .kind == TPropertyValueKind::True;
  }
  // Takes whatever kind is next, because WriteInteger may have chosen any of four widths. An entry
  // that holds no number yields its integer field, 0 by default.
  int64_t ReadInteger() override { return Take(Peek().kind).integer; }
  double ReadFloat() override { return Take(TPropertyValueKind::Double).real; }
  char ReadChar() override { return Take(TPropertyValueKind::String).text.at(0); }
  std::string ReadString() override { return Take(TPropertyValueKind::Utf8String).text; }
  std::string ReadIdent() override { return Take(TPropertyValueKind::Ident).text; }

 private:
  const TEntry& Peek() {
    if (next_ >= entries_.size()) throw std::runtime_error("end of the property stream");
    return entries_[next_];
  }
  // The position moves only after the kind matches, so a refused entry stays next. The result
  // refers into the vector and holds only until the vector changes.
  const TEntry& Take(TPropertyValueKind kind) {
    const TEntry& entry = Peek();
    if (entry.kind != kind) throw std::runtime_error("invalid property value");
    ++next_;
    return entry;
  }
  const std::vector<TEntry>& entries_;
  std::size_t next_ = 0;
};

// Turns the error raised by the body into the method name and the reason, or into an empty text if
// nothing was raised, which then differs from the expected message. Only EAdvanced is caught; a
// runtime_error of the memory reader goes on to the test framework and fails the test.
template <class F>
std::string RaisedBy(F&& body) {
  try {
    body();
  } catch (const EAdvanced& e) {
    return e.MethodName() + ": " + e.Reason();
  }
  return {};
}

class AdvVCLFilers : public ::testing::Test {
 protected:
  AdvVCLFilers() {
    RegisterTestClasses();
    Factory().Register(&TTestKinds::ClassInfo());
    writer_->SetComponentWriter(&property_writer_);
    reader_->SetComponentReader(&property_reader_);
  }

  // Declared first because the memory writer and reader bind references to it, and so destroyed
  // last. The filers are given pointers to those two and are declared after them for the same
  // reason.
  std::vector<TEntry> entries_;
  TMemoryPropertyWriter property_writer_{entries_};
  TMemoryPropertyReader property_reader_{entries_};
  TRef<TAdvVCLWriter> writer_ = MakeRef<TAdvVCLWriter>();
  TRef<TAdvVCLReader> reader_ = MakeRef<TAdvVCLReader>();
};

TEST_F(AdvVCLFilers, PeekMapsEveryKindOfValue) {
  // Indexed by the ordinal of TPropertyValueKind, so the entries must keep the order of that
  // enumeration. There are 22 of them, ordinals 0 to 21, which makes 22 the first value that must
  // map to Unknown.
  const TAdvFilerType expected[] = {
      TAdvFilerType::End,       TAdvFilerType::Begin,     TAdvFilerType::Integer8,
      TAdvFilerType::Integer16, TAdvFilerType::Integer,   TAdvFilerType::Real,
      TAdvFilerType::String,    TAdvFilerType::String,    TAdvFilerType::Boolean,
      TAdvFilerType::Boolean,   TAdvFilerType::Binary,    TAdvFilerType::Set,
      TAdvFilerType::String,    TAdvFilerType::Nil,       TAdvFilerType::Nil,
      TAdvFilerType::Real,      TAdvFilerType::Real,      TAdvFilerType::Real,
      TAdvFilerType::String,    TAdvFilerType::Integer64, TAdvFilerType::String,
      TAdvFilerType::Real,
  };
  for (uint8_t ordinal = 0; ordinal < std::size(expected); ++ordinal) {
    SCOPED_TRACE(static_cast<int>(ordinal));
    entries_.assign(1, TEntry{static_cast<TPropertyValueKind>(ordinal)});
    // A new filer and property reader for each ordinal, so neither a position nor a kind already
    // peeked carries over from the entry before.
    auto reader = MakeRef<TAdvVCLReader>();
    TMemoryPropertyReader property_reader(entries_);
    reader->SetComponentReader(&property_reader);
    EXPECT_EQ(reader->Peek(), expected[ordinal]);
  }
  EXPECT_EQ(FilerTypeOfPropertyKind(22), TAdvFilerType::Unknown);
}

TEST_F(AdvVCLFilers, AnObjectReadsBackWithEveryField) {
  auto written = MakeRef<TTestKinds>();
  written->Fill();
  // DefineObject works on the variable itself, which a reading filer fills or empties, so the test
  // passes a named pointer and not the result of get().
  TAdvObject* object = written.get();
  writer_->DefineObject(object);

  // The stream: "Class", the class name, then the object's list.
  ASSERT_GE(entries_.size(), 5u);
  EXPECT_EQ(entries_[0].kind, TPropertyValueKind::Ident);
  EXPECT_EQ(entries_[0].text, "Class");
  EXPECT_EQ(entries_[1].text, "TTestKinds");
  EXPECT_EQ(entries_[2].kind, TPropertyValueKind::List);
  EXPECT_EQ(entries_.back().kind, TPropertyValueKind::Null);
  EXPECT_EQ(entries_[3].kind, TPropertyValueKind::True);
  EXPECT_EQ(entries_[5].integer, 4000000000);  // a cardinal with the high half 0
  // 65536 - 2 = 65534 no longer fits 16 signed bits, so the memory writer gives this entry the
  // kind Int32 although the field has 16 bits.
  EXPECT_EQ(entries_[7].integer, 65534);       // Integer16 -2 as its unsigned value
  EXPECT_EQ(entries_[14].integer, 0x8421);     // the set's bits

  TTestKinds* read = nullptr;
  reader_->DefineObject(read);
  ASSERT_NE(read, nullptr);
  // The reader made the object into a raw pointer; handing it to owned releases it at the end of
  // the test, also when a comparison fails.
  TRef<TTestKinds> owned(read);
  ExpectSameKinds(*read, *written);
}

TEST_F(AdvVCLFilers, NilEmptiesTheVariable) {
  TAdvObject* none = nullptr;
  writer_->DefineObject(none);
  ASSERT_EQ(entries_.size(), 1u);
  EXPECT_EQ(entries_[0].text, "Nil");
  // The nil word is matched without regard to case, unlike "Class", whose lower-case form is
  // refused in a later test.
  entries_[0].text = "NIL";
  // release gives up the reference, so the plain variable alone holds the pair and the reader must
  // destroy it. The counter going up by exactly one shows that this happened once.
  TTestPair* held = PairOf("old").release();
  const int destroyed = TTestPair::destroyed;
  reader_->DefineObject(held);
  EXPECT_EQ(held, nullptr);
  EXPECT_EQ(TTestPair::destroyed, destroyed + 1);
}

TEST_F(AdvVCLFilers, BoundsTheNestingOfObjectsBothWays) {
  TRef<TTestPair> chain;
  // Each pass wraps the chain so far in a new pair, so the first pair made ends up innermost.
  // After the last pass the nesting is exactly at the limit, 256 levels, and must still be
  // written.
  for (int i = 0; i < kMaxObjectDepth; ++i) chain = PairOf("n", std::move(chain));
  TAdvObject* object = chain.get();
  writer_->DefineObject(object);
  // Copied because entries_ is cleared and refilled below while this stream is still needed.
  const std::vector<TEntry> deepest = entries_;

  // One level more is not written...
  auto deeper = PairOf("n", chain);
  object = deeper.get();
  entries_.clear();
  EXPECT_EQ(RaisedBy([&] { writer_->DefineObject(object); }),
            "DefineObject: Objects are nested deeper than 256 levels");

  // ...nor read: the innermost nil of the deepest chain becomes one more pair.
  entries_.clear();
  auto single = PairOf("n");
  object = single.get();
  writer_->DefineObject(object);
  const std::vector<TEntry> one = entries_;
  entries_.clear();
  for (const TEntry& entry : deepest) {
    // Only the innermost pair stores a nil, so the splice happens once and gives a complete stream
    // of 257 levels, one that the writer itself refuses to make.
    if (entry.kind == TPropertyValueKind::Ident && entry.text == "Nil") {
      entries_.insert(entries_.end(), one.begin(), one.end());
    } else {
      entries_.push_back(entry);
    }
  }
  TTestPair* read = nullptr;
  EXPECT_EQ(RaisedBy([&] { reader_->DefineObject(read); }),
            "DefineObject: Objects are nested deeper than 256 levels");
  // The variable stays empty after the failure, so the caller is not left with a partly read
  // chain.
  EXPECT_EQ(read, nullptr);
}

TEST_F(AdvVCLFilers, RefusesWhatItCannotCarryOrDoesNotExpect) {
  char buffer[4] = {};
  auto pair = PairOf("held");
  struct Case {
    const char* what;
    std::vector<TEntry> stream;
    std::function<void()> body;
    std::string message;
  };
  // Among the object cases, "ttestpair" differs from the held pair's class only in case and is
  // still refused, "TTestOther" can be found but is no TTestPair, and "TNoSuch" already fails in
  // Make. The lambdas capture buffer and pair by reference, so both are declared before the table
  // and outlive it.
  const std::vector<Case> cases = {
      {"writer transfer", {}, [&] { writer_->Transfer(buffer, 4); }, "Define: Not implemented."},
      {"writer value",
       {},
       [&] { writer_->DefineValue(TAdvFilerType::Integer); },
       "DefineValue: Not implemented."},
      {"writer binary",
       {},
       [&] { writer_->DefineBinary(buffer, 4); },
       "DefineBinary: Not implemented."},
      {"reader transfer", {}, [&] { reader_->Transfer(buffer, 4); }, "Define: Not implemented."},
      {"reader value",
       {},
       [&] { reader_->DefineValue(TAdvFilerType::Integer); },
       "DefineValue: Not implemented."},
      {"reader binary",
       {},
       [&] { reader_->DefineBinary(buffer, 4); },
       "DefineBinary: Not implemented."},
      {"other identifier",
       {{TPropertyValueKind::Ident, 0, 0, "class"}},
       [&] {
         TTestOther* none = nullptr;
         reader_->DefineObject(none);
       },
       "DefineObject: Expected an object or nil, but found 'class'"},
      {"held of another class",
       {{TPropertyValueKind::Ident, 0, 0, "Class"},
        {TPropertyValueKind::Utf8String, 0, 0, "ttestpair"}},
       [&] { reader_->DefineObject(pair); },
       "DefineObject: Expected object TTestPair but found object ttestpair"},
      {"made of an unexpected class",
       {{TPropertyValueKind::Ident, 0, 0, "Class"},
        {TPropertyValueKind::Utf8String, 0, 0, "TTestOther"}},
       [&] {
         TTestPair* none = nullptr;
         reader_->DefineObject(none);
       },
       "DefineObject: Expected object TTestPair but found object TTestOther"},
      {"unknown class",
       {{TPropertyValueKind::Ident, 0, 0, "Class"},
        {TPropertyValueKind::Utf8String, 0, 0, "TNoSuch"}},
       [&] {
         TTestOther* none = nullptr;
         reader_->DefineObject(none);
       },
       "Make: Unknown class TNoSuch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    entries_ = c.stream;
    // Starts at the first entry of this case, whereas a reader kept from the case before would
    // stand wherever that one stopped.
    TMemoryPropertyReader property_reader(entries_);
    reader_->SetComponentReader(&property_reader);
    EXPECT_EQ(RaisedBy(c.body), c.message);
  }
}

}  // namespace
