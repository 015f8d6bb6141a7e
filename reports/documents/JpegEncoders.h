#pragma once

// One JPEG encoder for the documents' pictures, on libjpeg-turbo: baseline,
// 4:2:0, at a given quality. Any thread.

#include <cstdint>
#include <string>

class QImage;

// The picture as JPEG bytes (quality clamped to 1..100) into `bytes`; false,
// with `bytes` empty, for a null picture or an encoder failure.
bool EncodeJpeg(const QImage& picture, int32_t quality, std::string& bytes);
