#pragma once

#include <string_view>

namespace blush::collector {

// Shuts down, both ways, this process's TCP socket whose local port is `localPort` and whose
// peer is `peerAddress` (numeric, as the HTTP server reports it) at `peerPort`: the peer sees the
// connection closed with no answer. The HTTP server gives its handlers no socket, so the socket
// is found by its addresses in the kernel's TCP tables and then by its inode among the process's
// open files, without touching any other descriptor (other threads own and close those). False
// when there is none.
bool ShutDownConnection(std::string_view peerAddress, int peerPort, int localPort);

}  // namespace blush::collector
