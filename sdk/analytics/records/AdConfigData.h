#pragma once

// The ad configuration family: the JSON object text of InitResponse::ad_config and the two
// records inside it.

#include <cstdint>
#include <string>
#include <vector>

namespace blush {

class Fields;

// When interstitial ads may show.
class InterstitialLogic {
public:
    bool is_first_level_on = false;
    double time_interval = 0.0;
    std::int32_t level_frequency = 0;

    void Reflect(Fields& fields);
};

// An ad network's ids under a key.
class NetworkId {
public:
    std::string key;
    std::vector<std::string> value;

    void Reflect(Fields& fields);
};

class AdConfigData {
public:
    std::vector<NetworkId> network_ids;
    InterstitialLogic interstitial_logic;

    void Reflect(Fields& fields);
};

}  // namespace blush
