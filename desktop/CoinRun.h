#pragma once
// The coin centre's run: the engine started with run-scene type 8; the desktop plays the host
// and the child through the garden (its bubbles, a collected one, the mascot blowing), the two
// tabs, and the way out, tracing each screen as it appears.
namespace desktop {

class DesktopHost;
class SampleServer;
struct Options;

// Steps the frame loop until the script's last step is reached (0) or the run fails: the page
// closed too early, or the time ran out (1, with the message on stderr). server is null for
// an outside back-end.
int runCoin(const Options& options, DesktopHost& host, SampleServer* server);

} // namespace desktop
