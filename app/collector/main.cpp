// vesk-collector, the development analytics service: `serve` receives and stores the SDK's
// requests, `report` sums them up (docs/collector.md).
#include <pthread.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/collector/CollectorCommand.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // While serving, the stop signals are blocked before any thread starts, so every thread
    // inherits the mask and only the wait below takes them: the server then stops in order.
    if (!args.empty() && args[0] == "serve")
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    return blush::collector::RunCollector(args, std::cout, std::cerr, [&stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
    });
}
