#pragma once
// The game's run: the engine started with run-scene type 4; the desktop plays the host and
// follows a script of the game's screens, tracing each screen and pop-up as it appears.
namespace desktop {

class DesktopHost;
class SampleServer;
struct Options;

// Steps the frame loop until the script's last step is reached (0) or the run fails: the
// game closed its page, or the time ran out (1, with the message on stderr). server is null
// for an outside back-end.
int runGame(const Options& options, DesktopHost& host, SampleServer* server);

} // namespace desktop
