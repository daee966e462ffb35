#pragma once

#include <string_view>

namespace blush::collector {

// Shuts down, both ways, this process's TCP socket whose local port is `localPort` and whose
// peer is `peerAddress` (numeric, as the HTTP server reports it) at `peerPort`: the peer sees the
// connection closed with no answer. The HTTP server gives its handlers no socket, so the socket
// is found among the process's open files. False when there is none.
bool ShutDownConnection(std::string_view peerAddress, int peerPort, int localPort);

}  // namespace blush::collector
