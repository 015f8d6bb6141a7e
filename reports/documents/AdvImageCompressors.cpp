/*
 * Encodes pictures into a growing memory buffer from which the document writers take the bytes.
 * LoadFile decodes an image file and hands it to Compress, which tries the JPEG encoder first and
 * falls back to Save, where Qt writes a BMP through a TVCLStream device over the same buffer. Each
 * successful Compress replaces the buffer, so its bytes must be used before the next one.
 */
#include "reports/documents/AdvImageCompressors.h"

#include <algorithm>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include "foundation/support/AdvFileRoutines.h"
#include "reports/documents/JpegEncoders.h"

// --- TJpegBuffer -----------------------------------------------------------------------

void TJpegBuffer::Write(const void* buffer, int32_t count) {
  const int64_t missing = count - Writeable();
  if (missing > 0) {
    // With 65536 bytes all in use, a write of 100 grows the capacity to 69632 and one of 10000 to
    // 75536. The sum is held in 64 bits so that it can be checked before it is narrowed.
    const int64_t capacity = GetCapacity() + std::max<int64_t>(missing, kMinimumGrowth);
    if (capacity > INT32_MAX) Error("Write", "The picture is too large");
    SetCapacity(static_cast<int32_t>(capacity));
  }
  TAdvMemory::Write(buffer, count);
}

void TJpegBuffer::Reset() {
  TAdvMemory::Reset();
  // Without this a shorter picture would keep the tail of a longer one stored before it.
  SetSizeField(0);
}

// --- TVCLStream ------------------------------------------------------------------------

TVCLStream::TVCLStream(TAdvStream* stream) : stream_(stream) {}

// Null for a stream without positions; isSequential, seek, size and open all decide by this.
TAdvAccessStream* TVCLStream::Access() const { return AdvCast<TAdvAccessStream>(stream_); }

int64_t TVCLStream::Seek(int64_t offset, TSeekOrigin origin) {
  TAdvAccessStream* access = Access();
  if (!access) stream_->Error("Seek", "Unable to seek in a non-access stream");
  switch (origin) {
    case TSeekOrigin::Beginning:
      access->SetPosition(offset);
      break;
    case TSeekOrigin::Current:
      access->SetPosition(access->GetPosition() + offset);
      break;
    case TSeekOrigin::End:
      // A positive offset counts backwards here, unlike in common seek calls: size 100 and offset
      // 10 give position 90.
      access->SetPosition(access->GetSize() - offset);
      break;
  }
  return access->GetPosition();
}

bool TVCLStream::open(OpenMode mode) {
  // Unbuffered, so Qt holds back no bytes of its own and the device position stays in step with
  // the stream. The seek below starts the device at the stream's current position.
  if (!QIODevice::open(mode | QIODevice::Unbuffered)) return false;
  if (TAdvAccessStream* access = Access()) QIODevice::seek(access->GetPosition());
  return true;
}

bool TVCLStream::isSequential() const { return Access() == nullptr; }

bool TVCLStream::seek(qint64 position) {
  if (!Access()) return false;
  try {
    Seek(position, TSeekOrigin::Beginning);
  } catch (const std::exception&) {
    return false;
  }
  // The stream moves first; Qt's own position follows only when that succeeded.
  return QIODevice::seek(position);
}

qint64 TVCLStream::size() const {
  TAdvAccessStream* access = Access();
  return access ? access->GetSize() : QIODevice::size();
}

qint64 TVCLStream::readData(char* data, qint64 count) {
  try {
    stream_->Read(data, static_cast<int32_t>(count));
  } catch (const std::exception&) {
    return -1;
  }
  // A transfer is reported either whole or as -1, never as a partial count; writeData does the
  // same.
  return count;
}

qint64 TVCLStream::writeData(const char* data, qint64 count) {
  try {
    stream_->Write(data, static_cast<int32_t>(count));
  } catch (const std::exception&) {
    return -1;
  }
  return count;
}

// --- TAdvImageCompressor ---------------------------------------------------------------

TAdvImageCompressor::TAdvImageCompressor()
    : buffer_(MakeRef<TJpegBuffer>()), device_(std::make_unique<TVCLStream>(buffer_.get())) {
  buffer_->SetCapacity(kInitialCapacity);
}

TAdvImageCompressor::~TAdvImageCompressor() = default;

bool TAdvImageCompressor::Save(const QImage& graphic, const char* format, int32_t quality) {
  // Emptied before opening, because open takes over the stream's position. The device is closed
  // again so that the next Save can open it.
  buffer_->Reset();
  device_->open(QIODevice::WriteOnly);
  QImageWriter writer(device_.get(), format);
  writer.setQuality(quality);
  const bool written = writer.write(graphic);
  device_->close();
  return written;
}

void TAdvImageCompressor::Compress(const QImage& graphic) {
  std::string jpeg;
  // The JPEG is built in a separate string, so a refused picture leaves the buffer untouched until
  // Save empties it.
  if (EncodeJpeg(graphic, quality_, jpeg)) {
    buffer_->Reset();
    buffer_->Write(jpeg.data(), static_cast<int32_t>(jpeg.size()));
    return;
  }
  if (!Save(graphic, "bmp", -1)) {
    // Drops what a failed BMP write may have left, so no partial picture remains to be read.
    buffer_->Reset();
    Error("Compress", "Unable to store the picture");
  }
}

void TAdvImageCompressor::LoadFile(const std::string& file) {
  if (!FileExists(file)) Error("Load", "Image '" + file + "' could not be located");
  QImageReader reader(QFile::decodeName(QByteArray::fromStdString(file)));
  const QImage picture = reader.read();
  if (picture.isNull()) Error("Load", "Unable to load image \"" + file + "\"");
  // A file that is missing or can't be decoded raises before this point, with the previous picture
  // still in the buffer. A failure in Compress is raised again with the file name in its message.
  try {
    Compress(picture);
  } catch (const EAdvanced&) {
    Error("Load", "Unable to use file \"" + file + "\" as an image");
  }
}
