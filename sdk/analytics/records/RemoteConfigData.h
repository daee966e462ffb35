#pragma once

#include <string>

namespace blush {

class Fields;

// One remote setting: an element of the JSON array text of InitResponse::remote_config.
class RemoteConfigData {
public:
    std::string key;
    std::string value;

    void Reflect(Fields& fields);
};

}  // namespace blush
