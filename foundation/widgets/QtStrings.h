#pragma once

// The one place where the core's texts (std::string holding UTF-8) and Qt's
// QString meet. The widgets build with QT_NO_CAST_FROM_ASCII and
// QT_NO_CAST_TO_ASCII, so every conversion is spelled out through these.

#include <string>
#include <string_view>

#include <QString>

// A core text as a QString; bytes that are not UTF-8 become U+FFFD.
inline QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A QString as a core text (UTF-8).
inline std::string ToStdString(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
