/*
 * Checks the byte format that stores a persistent object in a widget property: an object written
 * and read back, a stored nil, the integer kinds and damaged input. Writing yields a QByteArray
 * that QWidget can hold as a dynamic property; reading either creates an object from the stored
 * class name or fills one that the caller already holds.
 */
#include "foundation/widgets/QtPropertyStreams.h"

#include <string>

#include <QVariant>
#include <QWidget>
#include <gtest/gtest.h>

#include "foundation/persistence/AdvFactories.h"
#include "tests/foundation/persistence/FilerKindsTesting.h"

namespace {

class QtPropertyStreams : public ::testing::Test {
 protected:
  // Reading creates objects from a stored class name, so the class is registered before each test.
  QtPropertyStreams() { Factory().Register(&TTestKinds::ClassInfo()); }
};

// Returns the reason of the EAdvanced that the body raises, or an empty string if it raises
// nothing. Other exceptions pass through.
template <class F>
std::string RaisedBy(F&& body) {
  try {
    body();
  } catch (const EAdvanced& e) {
    return e.Reason();
  }
  return {};
}

TEST_F(QtPropertyStreams, AnObjectKeptAsAWidgetPropertyReadsBack) {
  auto written = MakeRef<TTestKinds>();
  written->Fill();
  QWidget view;
  view.setProperty("Columns", PersistentToProperty(written.get()));

  const QByteArray bytes = view.property("Columns").toByteArray();
  // "Class" as an identifier, the class name as a UTF-8 string, the list.
  const QByteArray head(
      "\x07\x00\x00\x00\x05"
      "Class"
      "\x14\x00\x00\x00\x0a"
      "TTestKinds"
      "\x01",
      26);
  EXPECT_EQ(bytes.left(26), head);
  TRef<TAdvObject> made = PersistentFromProperty(bytes, nullptr, TTestKinds::ClassInfo());
  auto* read = AdvCast<TTestKinds>(made.get());
  ASSERT_NE(read, nullptr);
  ExpectSameKinds(*read, *written);

  // A held object is filled in place.
  auto held = MakeRef<TTestKinds>();
  TRef<TAdvObject> same = PersistentFromProperty(bytes, held.get(), TAdvObject::ClassInfo());
  EXPECT_EQ(same.get(), held.get());
  ExpectSameKinds(*held, *written);
}

TEST_F(QtPropertyStreams, AStoredNilEmptiesTheVariable) {
  const QByteArray bytes = PersistentToProperty(nullptr);
  // One tag byte, four length bytes and three letters make 8.
  EXPECT_EQ(bytes, QByteArray("\x07\x00\x00\x00\x03Nil", 8));
  auto held = MakeRef<TTestKinds>();
  EXPECT_EQ(held->ReferenceCount(), 0);
  EXPECT_EQ(PersistentFromProperty(bytes, held.get(), TAdvObject::ClassInfo()), nullptr);
  EXPECT_EQ(held->ReferenceCount(), 0);  // our own reference is untouched
}

TEST_F(QtPropertyStreams, IntegersTakeTheSmallestKindAndAllReadBack) {
  // The values sit around the limits of the signed kinds: 127 still fits in 8 bits and 128 needs
  // 16, while 65535 is already too large for signed 16 bits and takes the 32-bit kind.
  const int64_t values[] = {0, -128, 127, 128, -32769, 65535, 2147483647, 4000000000LL, INT64_MIN};
  QByteArray bytes;
  TQtPropertyWriter writer(bytes);
  for (const int64_t value : values) writer.WriteInteger(value);
  TQtPropertyReader reader(bytes);
  const uint8_t kinds[] = {2, 2, 2, 3, 4, 4, 4, 19, 19};
  for (std::size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(values[i]);
    // NextValue only looks at the kind and does not consume it, so ReadInteger can still read the
    // whole value.
    EXPECT_EQ(reader.NextValue(), kinds[i]);
    EXPECT_EQ(reader.ReadInteger(), values[i]);
  }
  EXPECT_TRUE(reader.AtEnd());
}

TEST_F(QtPropertyStreams, DamagedBytesAreRefused) {
  auto written = MakeRef<TTestKinds>();
  written->Fill();
  const QByteArray bytes = PersistentToProperty(written.get());
  struct Case {
    const char* what;
    QByteArray bytes;
    const char* message;
  };
  QByteArray long_length = bytes;
  // Byte 0 is the tag, so this changes the low byte of the length from 5 to 127.
  long_length[1] = '\x7f';  // the identifier's length far beyond the bytes
  const Case cases[] = {
      {"empty", QByteArray(), "Invalid property value (end of the property)"},
      {"cut short", bytes.left(bytes.size() - 3), "Invalid property value"},
      {"huge length", long_length, "Invalid property value (identifier cut short)"},
      {"trailing bytes", bytes + QByteArray("\x00", 1),
       "Invalid property value (bytes after the object)"},
      {"not an identifier", QByteArray("\x09", 1), "Invalid property value (identifier expected)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message =
        RaisedBy([&] { PersistentFromProperty(c.bytes, nullptr, TAdvObject::ClassInfo()); });
    // Finding the text at position 0 is a prefix test, so a case may name only the start of its
    // message.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
  }
}

}  // namespace
