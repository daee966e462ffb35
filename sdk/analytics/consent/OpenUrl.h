#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace blush {

// Opens a fixed web address (the privacy policy) when asked, for a button to call.
class OpenUrl final : public Component {
public:
    std::string link;

    // Opens `link`; see OpenWebLink.
    bool OpenLink();

    // Hands an http:// or https:// address to the platform's URL opener. Any other link (another
    // scheme, no host, spaces or control characters, an empty text) is logged as an error naming
    // `who` and ignored. True when the address was handed on.
    static bool OpenWebLink(std::string_view address, const Component& who);

    // "link", and the method "OpenLink".
    void Reflect(Fields& fields) override;
};

}  // namespace blush
