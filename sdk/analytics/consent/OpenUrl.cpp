/*
 * Checks a web address and passes it to the platform. OpenLink, for the component's own link, and
 * other components that hold a link go through the static OpenWebLink, so the address rule stands
 * in one place.
 */
#include "sdk/analytics/consent/OpenUrl.h"

#include "engine/core/Engine.h"
#include "engine/core/Printable.h"
#include "engine/core/Reflection.h"
#include "engine/core/TypeName.h"
#include "engine/platform/Application.h"
#include "engine/platform/UrlOpener.h"

namespace blush {

bool OpenUrl::OpenLink() {
    return OpenWebLink(link, *this);
}

bool OpenUrl::OpenWebLink(std::string_view address, const Component& who) {
    Engine& engine = Engine::Current();
    // Must stay ahead of the OpenURL call: the platform would otherwise be handed addresses of
    // other schemes too.
    if (!IsOpenableUrl(address)) {
        engine.Log().Error(TypeName(typeid(who)) + " on " + Printable(who.Name()) +
                               ": ignored the link " + Printable(address) +
                               "; only http:// and https:// addresses with a host are opened",
                           &who);
        return false;
    }
    return engine.App().OpenURL(address);
}

void OpenUrl::Reflect(Fields& fields) {
    fields.Field("link", link);
    // The result of OpenLink is dropped here, so a call by name learns of a rejected link only
    // from the log.
    fields.Method("OpenLink", [this](const MessageArg&) { OpenLink(); });
}

}  // namespace blush
