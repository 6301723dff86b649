#pragma once
// The book player's run: from the start scene's book list to the end screen, with the
// desktop playing the host app and the child, and a scenario's steps and expectations.
#include <string>

namespace desktop {

class DesktopHost;
class SampleServer;
struct Options;
struct Scenario;

// The engine has started with the book player's run-scene type. Runs the start scene until
// the run ends; the result is the exit status (0 read to the end with every expectation met,
// 1 otherwise, with the message on stderr). server is null for an outside back-end.
int runBook(const Options& options, const Scenario* scenario, DesktopHost& host, SampleServer* server);

} // namespace desktop
