// Waiting on a descriptor that is not ready, for reads and writes that
// must not give up on a non-blocking one.
#pragma once

namespace morvane {

// True for the errno of a read or write that found a non-blocking
// descriptor not ready (EAGAIN, or EWOULDBLOCK where it differs). A
// standard input or output inherited non-blocking, as a coprocess's often
// is, says this whenever the other side is slower; it is no failure.
[[nodiscard]] bool WouldBlock(int errorNumber);

// Waits, as long as it takes, until `fd` is ready for `events` (POLLIN or
// POLLOUT) or has a condition (hang-up, error) that the next read or write
// reports. A signal does not end the wait.
void WaitUntilReady(int fd, short events);

}  // namespace morvane
