#pragma once

// A request to end the process (SIGTERM, as cron, systemd or kill send it)
// turned into a flag that a long run polls, so that it can stop its work
// and save what it has instead of dying part way.

namespace platform {

// Installs the handler (once; later calls do nothing). From then on SIGTERM
// sets the flag instead of ending the process.
void WatchTerminationRequests();
// SIGTERM arrived since the handler was installed.
bool TerminationRequested();

}  // namespace platform
