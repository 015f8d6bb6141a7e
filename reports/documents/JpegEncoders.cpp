/*
 * Compresses a picture in memory with libjpeg. Since the library reports fatal errors through a
 * callback that may not return, such errors jump back into EncodeJpeg, which releases everything
 * and answers false.
 */
#include "reports/documents/JpegEncoders.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <QImage>
#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error through error_exit, which must not return:
// it jumps back to the encoder, which then cleans up.
struct TErrorManager {
  // Must stay the first member: libjpeg knows only this part, and ErrorExit casts its address back
  // to the whole struct.
  jpeg_error_mgr base;
  std::jmp_buf escape;
};

void ErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<TErrorManager*>(info->err)->escape, 1);
}

// Replaces libjpeg's default, which prints messages to standard error.
void Silence(j_common_ptr /*info*/) {}

}  // namespace

bool EncodeJpeg(const QImage& picture, int32_t quality, std::string& bytes) {
  bytes.clear();
  if (picture.isNull()) return false;
  // Three bytes a pixel, as input_components and the colour space below promise.
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  jpeg_compress_struct info{};
  TErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ErrorExit;
  errors.base.output_message = Silence;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Set before the first libjpeg call that can fail, so the jump has a target.
  if (setjmp(errors.escape)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    bytes.clear();
    return false;
  }
  jpeg_create_compress(&info);
  // With a null buffer libjpeg allocates the memory itself, and the caller must free it.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(rgb.width());
  info.image_height = static_cast<JDIMENSION>(rgb.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  bytes.assign(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return true;
}
