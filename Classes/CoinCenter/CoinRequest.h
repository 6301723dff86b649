#pragma once
// The one way the coin centre talks to its server: the visible loading overlay first, a boxed
// user value (the start time unless the caller boxes its own), and ">>>>" / "<<<<" lines
// with the elapsed time through the host's log file.
//
// The boxes are owned here, one per tag: a reply takes its box back, a failure in transport
// (which calls no callback) leaves it until the tag is sent again or the visit ends, so no
// box leaks and none is freed while a reply may still read it.
#include <string>

#include "Network/NetworkManager.h"
#include "base/Ref.h"

namespace zuvo {
namespace coinrequest {

// Sends a GET with the start time boxed as user data. False when the client refused it.
bool send(const char* function, const std::string& tag, const std::string& path, ServerReplyCallback callback);
// Sends a GET with the caller's autoreleased box as user data.
bool send(const char* function, const std::string& tag, const std::string& path, ServerReplyCallback callback,
          engine::Ref* box);

// The reply's box, taken back from the table (the caller releases it); null when the table
// no longer holds it.
engine::Ref* take(const char* tag, void* userData);
// Takes back a timed reply's start time and logs the reply line with the elapsed time.
void finishTimed(const char* tag, void* userData, const char* function, const std::string& path,
                 const char* label = " needTime = ");
// Takes back and releases the box of a reply that failed.
void drop(const char* tag, void* userData);
// Every box still held; the end of the visit.
void releaseAll();

} // namespace coinrequest
} // namespace zuvo
