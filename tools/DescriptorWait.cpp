#include "tools/DescriptorWait.h"

#include <poll.h>

#include <cerrno>

namespace morvane {

bool WouldBlock(int errorNumber) {
  return errorNumber == EAGAIN || errorNumber == EWOULDBLOCK;
}

void WaitUntilReady(int fd, short events) {
  pollfd entry = {fd, events, 0};
  // A poll that fails otherwise (no memory) leaves the retried call to fail
  // or block on its own: it is never a reason to spin.
  while (poll(&entry, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace morvane
