#pragma once

namespace blush {

// The place of an iOS bridge: this build has no iOS native calls, so it holds nothing.
class VeskIOSPlugin {
public:
    VeskIOSPlugin() = delete;
};

}  // namespace blush
