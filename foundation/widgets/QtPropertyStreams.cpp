/*
 * Turns a persistent object into property bytes and back. Each value is one kind byte followed by
 * its payload, if it has one. The object's own DefineObject traffic runs through a filer, which is
 * given the writer or reader defined here. The reader can hold one kind byte in next_, so a caller
 * may look at the next kind before choosing a read method. A wrong kind or missing bytes end in
 * EAdvFiler.
 */
#include "foundation/widgets/QtPropertyStreams.h"

#include <limits>

#include <QIODevice>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/persistence/AdvPersistents.h"

namespace {

// Writer and reader share this fixed version, so the encoding does not change with the Qt release
// in use.
constexpr QDataStream::Version kVersion = QDataStream::Qt_6_0;

}  // namespace

// --- Writer -----------------------------------------------------------------

TQtPropertyWriter::TQtPropertyWriter(QByteArray& bytes)
    : stream_(&bytes, QIODevice::WriteOnly | QIODevice::Append) {
  stream_.setVersion(kVersion);
}

void TQtPropertyWriter::WriteKind(TPropertyValueKind kind) { stream_ << static_cast<quint8>(kind); }

void TQtPropertyWriter::WriteListBegin() { WriteKind(TPropertyValueKind::List); }

// A list carries no count; a Null kind in the place of the next value marks its end.
void TQtPropertyWriter::WriteListEnd() { WriteKind(TPropertyValueKind::Null); }

void TQtPropertyWriter::WriteBoolean(bool value) {
  WriteKind(value ? TPropertyValueKind::True : TPropertyValueKind::False);
}

// Takes the narrowest width that holds the value: 127 is an Int8 (two bytes with its kind), 128 an
// Int16 (three bytes), 40000 an Int32 (five bytes). ReadInteger accepts all four widths.
void TQtPropertyWriter::WriteInteger(int64_t value) {
  if (value >= std::numeric_limits<qint8>::min() && value <= std::numeric_limits<qint8>::max()) {
    WriteKind(TPropertyValueKind::Int8);
    stream_ << static_cast<qint8>(value);
  } else if (value >= std::numeric_limits<qint16>::min() &&
             value <= std::numeric_limits<qint16>::max()) {
    WriteKind(TPropertyValueKind::Int16);
    stream_ << static_cast<qint16>(value);
  } else if (value >= std::numeric_limits<qint32>::min() &&
             value <= std::numeric_limits<qint32>::max()) {
    WriteKind(TPropertyValueKind::Int32);
    stream_ << static_cast<qint32>(value);
  } else {
    WriteKind(TPropertyValueKind::Int64);
    stream_ << static_cast<qint64>(value);
  }
}

void TQtPropertyWriter::WriteFloat(double value) {
  WriteKind(TPropertyValueKind::Double);
  stream_ << value;
}

// Writes the kind, a 32-bit byte count and the bare bytes without a terminator, so embedded zeros
// survive. "abc" takes 1 + 4 + 3 = 8 bytes.
void TQtPropertyWriter::WriteText(TPropertyValueKind kind, std::string_view text) {
  WriteKind(kind);
  stream_ << static_cast<quint32>(text.size());
  stream_.writeRawData(text.data(), static_cast<int>(text.size()));
}

// A character is a text of length 1 under the String kind. WriteString uses Utf8String, so
// ReadString refuses a character and ReadChar refuses a string.
void TQtPropertyWriter::WriteChar(char value) {
  WriteText(TPropertyValueKind::String, std::string_view(&value, 1));
}

void TQtPropertyWriter::WriteString(std::string_view value) {
  WriteText(TPropertyValueKind::Utf8String, value);
}

void TQtPropertyWriter::WriteIdent(std::string_view value) {
  WriteText(TPropertyValueKind::Ident, value);
}

// --- Reader -----------------------------------------------------------------

TQtPropertyReader::TQtPropertyReader(const QByteArray& bytes)
    : stream_(bytes), size_(bytes.size()) {
  stream_.setVersion(kVersion);
}

// Throws on every call, which is why the default branches of the read methods return nothing.
void TQtPropertyReader::Fail(const char* what) {
  throw EAdvFiler("ReadProperty", std::string("Invalid property value (") + what + ")");
}

void TQtPropertyReader::Check(const char* what) {
  if (stream_.status() != QDataStream::Ok) Fail(what);
}

// A kind byte already peeked but not taken counts as unread.
bool TQtPropertyReader::AtEnd() const { return next_ < 0 && stream_.atEnd(); }

uint8_t TQtPropertyReader::NextValue() {
  // A negative next_ means no byte is held, which cannot clash with a kind of 0 to 255. Repeated
  // calls answer the same byte until TakeKind clears it.
  if (next_ < 0) {
    quint8 kind = 0;
    stream_ >> kind;
    Check("end of the property");
    next_ = kind;
  }
  return static_cast<uint8_t>(next_);
}

TPropertyValueKind TQtPropertyReader::TakeKind() {
  const auto kind = static_cast<TPropertyValueKind>(NextValue());
  next_ = -1;
  return kind;
}

// The kind is consumed even when it does not match, so a caller cannot try another read method
// after a failure.
void TQtPropertyReader::Expect(TPropertyValueKind kind, const char* what) {
  if (TakeKind() != kind) Fail(what);
}

void TQtPropertyReader::ReadListBegin() { Expect(TPropertyValueKind::List, "list expected"); }

void TQtPropertyReader::ReadListEnd() { Expect(TPropertyValueKind::Null, "end of list expected"); }

bool TQtPropertyReader::ReadBoolean() {
  switch (TakeKind()) {
    case TPropertyValueKind::True:
      return true;
    case TPropertyValueKind::False:
      return false;
    default:
      Fail("boolean expected");
  }
}

int64_t TQtPropertyReader::ReadInteger() {
  int64_t value = 0;
  switch (TakeKind()) {
    case TPropertyValueKind::Int8: {
      qint8 v = 0;
      stream_ >> v;
      value = v;
      break;
    }
    case TPropertyValueKind::Int16: {
      qint16 v = 0;
      stream_ >> v;
      value = v;
      break;
    }
    case TPropertyValueKind::Int32: {
      qint32 v = 0;
      stream_ >> v;
      value = v;
      break;
    }
    case TPropertyValueKind::Int64: {
      qint64 v = 0;
      stream_ >> v;
      value = v;
      break;
    }
    default:
      Fail("integer expected");
  }
  // One check serves all four widths: a short read sets the stream's status instead of throwing.
  Check("integer cut short");
  return value;
}

double TQtPropertyReader::ReadFloat() {
  Expect(TPropertyValueKind::Double, "float expected");
  double value = 0;
  stream_ >> value;
  Check("float cut short");
  return value;
}

std::string TQtPropertyReader::ReadText(const char* what) {
  quint32 length = 0;
  stream_ >> length;
  Check(what);
  // The count is compared with the bytes left before memory is reserved. A damaged count of
  // 4000000000 in a 20-byte property fails here instead of allocating that much.
  const qint64 left = size_ - stream_.device()->pos();
  if (static_cast<qint64>(length) > left) Fail(what);
  std::string text(length, '\0');
  if (length > 0 &&
      stream_.readRawData(text.data(), static_cast<int>(length)) != static_cast<int>(length)) {
    Fail(what);
  }
  return text;
}

char TQtPropertyReader::ReadChar() {
  Expect(TPropertyValueKind::String, "character expected");
  const std::string text = ReadText("character cut short");
  if (text.size() != 1) Fail("character expected");
  return text[0];
}

std::string TQtPropertyReader::ReadString() {
  Expect(TPropertyValueKind::Utf8String, "string expected");
  return ReadText("string cut short");
}

std::string TQtPropertyReader::ReadIdent() {
  Expect(TPropertyValueKind::Ident, "identifier expected");
  return ReadText("identifier cut short");
}

// --- Properties ---------------------------------------------------------------

QByteArray PersistentToProperty(TAdvPersistent* object) {
  QByteArray bytes;
  TQtPropertyWriter writer(bytes);
  // The filer is declared after the writer, so its reference is dropped before the writer it was
  // given is destroyed.
  auto filer = MakeRef<TAdvVCLWriter>();
  filer->SetComponentWriter(&writer);
  TAdvObject* variable = object;
  filer->DefineObject(variable);
  return bytes;
}

TRef<TAdvObject> PersistentFromProperty(const QByteArray& bytes, TAdvObject* held,
                                        const TAdvClassInfo& expected) {
  TQtPropertyReader reader(bytes);
  auto filer = MakeRef<TAdvVCLReader>();
  filer->SetComponentReader(&reader);
  TRef<TAdvObject> variable = TRef<TAdvObject>::Linked(held);
  // DefineObject works on a raw pointer and may change it, so the reference is taken out of the
  // TRef. Until result adopts it, this function must free it by hand.
  TAdvObject* raw = variable.release();
  try {
    filer->DefineObject(raw, expected);
  } catch (...) {
    // Frees whatever raw points to at the moment of the failure, then passes the exception on.
    AdvFree(raw);
    throw;
  }
  TRef<TAdvObject> result(raw);
  // Leftover bytes mean the property held more than one object, so it is refused; result already
  // owns the reference and releases it on the throw.
  if (!reader.AtEnd())
    throw EAdvFiler("ReadProperty", "Invalid property value (bytes after the object)");
  return result;
}
