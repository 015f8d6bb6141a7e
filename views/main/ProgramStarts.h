#pragma once

// The program's start, as its main routine runs it: every layer registers
// its classes, then the application object runs on the Qt application of the
// display, or, without a display (neither DISPLAY nor WAYLAND_DISPLAY), on a
// Qt Gui application of the offscreen platform, which paints and measures
// text but can make no window. Answers the program's exit code.

int RunTalladorProgram(int argc, char** argv);
