#pragma once

// The foundation's own start-up work, done once by the program before its
// main part: after the class registrations (FoundationClasses.h) and before
// the layers above start theirs. Main thread, before any other thread runs.
//
// In order:
//   - the locale in force becomes the user's (LocaleFromSystem), so that the
//     formats the layers above build from it at start-up follow the user;
//   - the operating-system version record is read (it is kept for the run);
//   - the help viewer is bound (HTMLHelpLoad).
//
// The sockets and the shell need no start-up work on this system.
void StartFoundation();

// The foundation's own shut-down work, done once by the program after its
// main part ends and every other thread has stopped: the help viewer is
// unbound (HTMLHelpUnload).
void StopFoundation();
