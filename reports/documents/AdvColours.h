#pragma once

// Colour helpers of the report writers, the chart adapter and the options.
// A colour is a 32-bit value with red in bits 0-7, green in 8-15, blue in
// 16-23 and a flag byte in 24-31.

#include <cstdint>

// The colour with its luminance replaced: converted to hue, luminance and
// saturation and back, all on the integer 0..240 scale of the desktop
// shell's HLS routines (not the floating-point HSL of painting libraries: a
// grey has the hue 160 there and keeps it). The flag byte is dropped.
uint32_t ColorWithLuminance(uint32_t colour, int32_t luminance);

// Each of the four bytes multiplied by `factor`, capped at 255 and truncated
// toward zero, in its place (0.5 gives a darker shade).
uint32_t ColorScale(uint32_t colour, double factor);

// The shell's conversions behind ColorWithLuminance; hue, luminance and
// saturation run from 0 to 240.
void ColorRGBToHLS(uint32_t colour, int32_t& hue, int32_t& luminance, int32_t& saturation);
uint32_t ColorHLSToRGB(int32_t hue, int32_t luminance, int32_t saturation);
