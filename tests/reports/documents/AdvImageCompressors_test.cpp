/*
 * Checks the path from a picture to JPEG bytes: the compressor that encodes images and files, the
 * buffer that grows as bytes arrive, and the device that lets Qt read and write the program's own
 * streams. The compressor tests look at the leading bytes, the size and the errors raised. The
 * buffer and device tests drive those classes directly, without a picture.
 */
#include "reports/documents/AdvImageCompressors.h"

#include <string>

#include <QImage>
#include <gtest/gtest.h>

#include "tests/reports/documents/DocumentTesting.h"

namespace {


// A picture with enough detail for the quality to matter.
QImage NoisyPicture() {
  QImage image(120, 80, QImage::Format_RGB32);
  // The fixed seed gives the same pixels on each call, so two compressions differ only in their
  // quality. The unsigned arithmetic wraps at 32 bits by rule, and the shift drops the low bits,
  // which vary least in such a generator.
  uint32_t seed = 7;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      seed = seed * 1103515245 + 12345;
      image.setPixel(x, y, seed >> 8);
    }
  }
  return image;
}

std::string Head(const TAdvImageCompressor& compressor, int count) {
  // The count is capped at the size, so a short or empty result gives a short string instead of a
  // read past the end.
  return std::string(reinterpret_cast<const char*>(compressor.Data()),
                     std::min(count, compressor.Size()));
}

TEST(ImageCompressor, WritesJpegAtTheChosenQuality) {
  auto compressor = MakeRef<TAdvImageCompressor>();
  EXPECT_EQ(compressor->Quality(), 80);
  compressor->Compress(NoisyPicture());
  EXPECT_EQ(Head(*compressor, 3), "\xFF\xD8\xFF");
  // The size is saved now because the next Compress replaces the result; if it appended, the
  // second size could not be smaller.
  const int32_t at_80 = compressor->Size();

  compressor->SetQuality(20);
  compressor->Compress(NoisyPicture());
  EXPECT_EQ(Head(*compressor, 3), "\xFF\xD8\xFF");
  EXPECT_LT(compressor->Size(), at_80);

  // The bytes are a picture of the same size again.
  QImage back;
  // Only the dimensions are compared, since JPEG does not keep exact pixels.
  ASSERT_TRUE(back.loadFromData(compressor->Data(), compressor->Size(), "JPG"));
  EXPECT_EQ(back.size(), QSize(120, 80));
}

TEST(ImageCompressor, ANullPictureCannotBeStored) {
  auto compressor = MakeRef<TAdvImageCompressor>();
  EXPECT_THROW(compressor->Compress(QImage()), EAdvanced);
  EXPECT_EQ(compressor->Size(), 0);
}

TEST(ImageCompressor, LoadFileReportsEachFailure) {
  support_testing::TTempFolder folder;
  auto compressor = MakeRef<TAdvImageCompressor>();
  const std::string missing = folder / "missing.png";
  const std::string garbage = folder.Write("drawing.wmf", "not a picture");
  const struct {
    std::string file, fragment;
  } cases[] = {
      {missing, "Image '" + missing + "' could not be located"},
      {garbage, "Unable to load image \"" + garbage + "\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      compressor->LoadFile(c.file);
      // Reached only when LoadFile returns normally; the loop still goes on to the next case.
      ADD_FAILURE() << "nothing raised";
    } catch (const EAdvanced& e) {
      EXPECT_EQ(e.Reason(), c.fragment);
      EXPECT_EQ(e.MethodName(), "Load");
    }
  }
  // The same compressor works again after two failures, and a BMP file comes out as JPEG.
  compressor->LoadFile(documents_testing::WriteImageFile(folder / "logo.bmp", "BMP"));
  EXPECT_EQ(Head(*compressor, 3), "\xFF\xD8\xFF");
}

TEST(JpegBuffer, GrowsByTheMissingBytesButAtLeast4096) {
  auto buffer = MakeRef<TJpegBuffer>();
  // Starting at 10, the 12 bytes lack 2, so 4096 are added, giving 4106. The next 4500 need 4512
  // and lack 406, so another 4096 makes 8202. The last 9000 need 13512 and lack 5310, which is
  // above the minimum, so exactly that is added.
  buffer->SetCapacity(10);
  const std::string bytes(4500, 'x');
  buffer->Write(bytes.data(), 12);
  EXPECT_EQ(buffer->GetCapacity(), 10 + 4096);
  buffer->Write(bytes.data(), 4500);
  EXPECT_EQ(buffer->GetCapacity(), 10 + 4096 + 4096);
  const std::string more(9000, 'y');
  buffer->Write(more.data(), 9000);
  EXPECT_EQ(buffer->GetCapacity(), 12 + 4500 + 9000);
  EXPECT_EQ(buffer->GetSize(), 13512);
  buffer->Reset();
  EXPECT_EQ(buffer->GetSize(), 0);
}

TEST(VCLStream, ForwardsTransfersAndSeeksOnlyOnAccessStreams) {
  auto memory = MakeRef<TAdvStretchMemory>();
  TVCLStream device(memory.get());
  ASSERT_TRUE(device.open(QIODevice::ReadWrite));
  EXPECT_FALSE(device.isSequential());
  EXPECT_EQ(device.write("abcdef", 6), 6);
  EXPECT_EQ(device.size(), 6);
  EXPECT_EQ(device.Seek(2, TSeekOrigin::Beginning), 2);
  EXPECT_EQ(device.Seek(1, TSeekOrigin::Current), 3);
  // An offset from the end counts backwards: 6 bytes less 1 is position 5.
  EXPECT_EQ(device.Seek(1, TSeekOrigin::End), 5);
  ASSERT_TRUE(device.seek(1));
  char two[2];
  EXPECT_EQ(device.read(two, 2), 2);
  EXPECT_EQ(std::string(two, 2), "bc");

  // The adapter sits on the same memory but offers no positioning. Qt's seek then answers false,
  // while the stream-style Seek raises.
  auto adapter = TAdvStreamAdapter::CreateOn<TAdvStreamAdapter>(memory.get());
  TVCLStream sequential(adapter.get());
  ASSERT_TRUE(sequential.open(QIODevice::ReadOnly));
  EXPECT_TRUE(sequential.isSequential());
  EXPECT_FALSE(sequential.seek(0));
  try {
    sequential.Seek(0, TSeekOrigin::Beginning);
    ADD_FAILURE() << "nothing raised";
  } catch (const EAdvanced& e) {
    EXPECT_EQ(e.Reason(), "Unable to seek in a non-access stream");
    EXPECT_EQ(e.MethodName(), "Seek");
  }
}

}  // namespace
