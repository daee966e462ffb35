#pragma once

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/HttpClient.h"

namespace blush::test {

// Steps frames until the exchange is done, pacing them so the worker can run; false when it
// never finished within a generous number of frames.
inline bool StepUntilDone(Engine& engine, const HttpExchange& exchange) {
    for (int frame = 0; frame < 20'000 && !exchange.Done(); ++frame) {
        engine.Step();
        if (!exchange.Done())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return exchange.Done();
}

}  // namespace blush::test
