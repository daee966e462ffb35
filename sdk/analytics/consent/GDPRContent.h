#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace blush {

// The texts of the consent prompt and the address of the privacy policy.
struct GDPRContent {
    std::string header_content;
    std::string advertising_btn;
    std::string analytics_btn;
    std::string privacy_btn;
    std::string privacy_content;
    std::string privacy_link;

    // The six fields under their own names.
    void Reflect(Fields& fields);
};

}  // namespace blush
