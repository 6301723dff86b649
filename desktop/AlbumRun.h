#pragma once
// The album's run: the engine started with run-scene type 2; the desktop plays the host and
// the child through the opening book, the list, a page turn and a medal's showcase, tracing
// each screen as it appears.
namespace desktop {

class DesktopHost;
class SampleServer;
struct Options;

// Steps the frame loop until the script's last step is reached (0) or the run fails: the
// album closed its page, or the time ran out (1, with the message on stderr). server is null
// for an outside back-end.
int runAlbum(const Options& options, DesktopHost& host, SampleServer* server);

} // namespace desktop
