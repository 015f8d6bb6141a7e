#pragma once

// Pictures for the documents: TAdvImageCompressor turns a picture, or an
// image file, into JPEG bytes in memory (TJpegBuffer), which the writers
// store as files. The picture library writes through TVCLStream, a device
// over one of the system's streams.
//
// One thread uses a compressor at a time; image files are read with the
// picture library's readers (BMP, ICO, GIF, JPEG, PNG and the like).

#include <cstdint>
#include <memory>
#include <string>

#include <QIODevice>

#include "foundation/streams/AdvMemories.h"
#include "foundation/streams/AdvStreams.h"

class QImage;

// A memory stream that grows when a write does not fit: by the missing bytes,
// but by at least 4096.
class TJpegBuffer : public TAdvMemory {
  ADV_CLASS(TJpegBuffer, TAdvMemory)

  static constexpr int32_t kMinimumGrowth = 4096;

  TJpegBuffer() = default;

  void Write(const void* buffer, int32_t count) override;
  // Position 0 and no bytes.
  void Reset() override;

 protected:
  ~TJpegBuffer() override = default;
};

// The origins of TVCLStream::Seek.
enum class TSeekOrigin : uint8_t { Beginning = 0, Current = 1, End = 2 };

// A device of the picture library over a TAdvStream it does not own (the
// stream must outlive the device). Reads and writes go to the stream; only an
// access stream can seek or tell its size. The stream's exceptions never
// cross the picture library: a failed transfer reads as -1 there.
class TVCLStream : public QIODevice {
 public:
  explicit TVCLStream(TAdvStream* stream);

  TAdvStream* Stream() const { return stream_; }

  // The new position: `offset` from the beginning, added to the current
  // position, or counted back from the size. A stream that is not an access
  // stream raises EAdvStream "Unable to seek in a non-access stream" (method
  // "Seek").
  int64_t Seek(int64_t offset, TSeekOrigin origin);

  // Opens at the stream's position.
  bool open(OpenMode mode) override;
  bool isSequential() const override;
  bool seek(qint64 position) override;
  qint64 size() const override;

 protected:
  qint64 readData(char* data, qint64 count) override;
  qint64 writeData(const char* data, qint64 count) override;

 private:
  TAdvAccessStream* Access() const;

  TAdvStream* stream_;
};

class TAdvImageCompressor : public TAdvObject {
  ADV_CLASS(TAdvImageCompressor, TAdvObject)

  static constexpr int32_t kDefaultQuality = 80;
  static constexpr int32_t kInitialCapacity = 65536;

  TAdvImageCompressor();

  // The JPEG quality, 0..100.
  int32_t Quality() const { return quality_; }
  void SetQuality(int32_t quality) { quality_ = quality; }

  // The bytes of the last Compress; valid until the next.
  const uint8_t* Data() const { return buffer_->GetData(); }
  int32_t Size() const { return static_cast<int32_t>(buffer_->GetSize()); }
  TJpegBuffer* Buffer() const { return buffer_.get(); }

  // The picture as JPEG into the buffer; when the encoder refuses it, the
  // picture in its own format (BMP) instead, unreported. Raises "Unable to
  // store the picture" when neither can be written.
  virtual void Compress(const QImage& graphic);
  // Compress of an image file. Raises (method "Load") "Image '<file>' could
  // not be located" for a missing file, "Unable to load image \"<file>\""
  // when it is no picture the library reads, and "Unable to use file
  // \"<file>\" as an image" when it cannot be compressed.
  virtual void LoadFile(const std::string& file);

 protected:
  ~TAdvImageCompressor() override;

 private:
  // Writes the picture in `format` into the emptied buffer; false on failure.
  bool Save(const QImage& graphic, const char* format, int32_t quality);

  TRef<TJpegBuffer> buffer_;
  std::unique_ptr<TVCLStream> device_;  // over buffer_
  int32_t quality_ = kDefaultQuality;
};
