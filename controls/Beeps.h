#pragma once

// Plays the sound of a kind: 0 information, 1 warning, 2 error, 3 question,
// 4 the simple beep. The desktop offers one beep for all of them.

#include <cstdint>

void PlayBeep(int32_t kind);
