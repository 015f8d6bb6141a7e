#pragma once

// The property stream of the component filers (foundation/persistence/
// AdvVCLFilers.h) on Qt: values go into a QByteArray through a QDataStream,
// so that a widget keeps a persistent object (a list view's columns, say) as
// one QByteArray property, which Qt's property system and QSettings carry.
//
// Stream layout (QDataStream, version Qt_6_0, big-endian), one value after
// another, each its kind's ordinal (one byte, TPropertyValueKind) and then:
//
//   Null, List, False, True     nothing
//   Int8, Int16, Int32, Int64   the integer, in the smallest of these kinds
//                               that holds it (qint8 ... qint64)
//   Double                      the double (IEEE 754, 8 bytes)
//   String                      one character: quint32 length 1, the byte
//   Utf8String, Ident           quint32 length, then the UTF-8 bytes
//
// Reading checks every kind and length against what the stream holds; a
// damaged or foreign value raises EAdvFiler ("Invalid property value ...").
//
// Main thread, like the widgets that keep the properties.

#include <cstdint>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QDataStream>

#include "foundation/documents/AdvVCLFilers.h"

class QObject;
class TAdvPersistent;

class TQtPropertyWriter final : public TPropertyWriter {
 public:
  // Appends to `bytes`, which must outlive the writer.
  explicit TQtPropertyWriter(QByteArray& bytes);

  void WriteListBegin() override;
  void WriteListEnd() override;
  void WriteBoolean(bool value) override;
  void WriteInteger(int64_t value) override;
  void WriteFloat(double value) override;
  void WriteChar(char value) override;
  void WriteString(std::string_view value) override;
  void WriteIdent(std::string_view value) override;

 private:
  void WriteKind(TPropertyValueKind kind);
  void WriteText(TPropertyValueKind kind, std::string_view text);
  QDataStream stream_;
};

class TQtPropertyReader final : public TPropertyReader {
 public:
  // Reads `bytes` from the start; they must outlive the reader.
  explicit TQtPropertyReader(const QByteArray& bytes);

  uint8_t NextValue() override;
  void ReadListBegin() override;
  void ReadListEnd() override;
  bool ReadBoolean() override;
  int64_t ReadInteger() override;
  double ReadFloat() override;
  char ReadChar() override;
  std::string ReadString() override;
  std::string ReadIdent() override;

  // True when every byte was read.
  bool AtEnd() const;

 private:
  TPropertyValueKind TakeKind();
  void Expect(TPropertyValueKind kind, const char* what);
  std::string ReadText(const char* what);
  void Check(const char* what);
  [[noreturn]] void Fail(const char* what);

  QDataStream stream_;
  int next_ = -1;  // the kind NextValue read and no Read... took yet
  qint64 size_;
};

// The object as the bytes of one property (through TAdvVCLWriter: the
// object's class name and its Define list), and an object loaded from such
// bytes (a held object of the same class is filled in place; an empty one is
// made through the class factory and must be of `expected`). Bytes left over
// after the object raise EAdvFiler.
QByteArray PersistentToProperty(TAdvPersistent* object);
TRef<TAdvObject> PersistentFromProperty(const QByteArray& bytes, TAdvObject* held,
                                        const TAdvClassInfo& expected);
