#include "app/collector/FaultInjector.h"

namespace blush::collector {

FaultInjector::FaultInjector(FaultOptions options) : _options(options), _generator(options.seed) {}

Fault FaultInjector::Next(RequestType type) {
    if (type == RequestType::INIT && !_options.failInit)
        return Fault::None;
    std::uint64_t drawn = 0;
    {
        std::lock_guard lock(_mutex);
        drawn = _generator();
    }
    // The top 53 bits as a double in [0, 1): the same on every platform, unlike the standard
    // distributions, whose algorithms the library chooses.
    const double u = static_cast<double>(drawn >> 11) * 0x1.0p-53;
    if (u < _options.failRate)
        return Fault::Fail;
    if (u < _options.failRate + _options.dropRate)
        return Fault::Drop;
    return Fault::None;
}

}  // namespace blush::collector
