#include "sdk/analytics/util/RecordJson.h"

#include "engine/core/Engine.h"
#include "engine/core/Printable.h"
#include "engine/core/TypeName.h"

namespace blush {

void WarnMistyped(const std::type_info& record, const std::vector<std::string>& mistyped) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    for (const std::string& line : mistyped) {
        engine->Log().Warning("(Vesk) " + TypeName(record) + ": " + PrintableText(line) + "; the field keeps its default");
    }
}

}  // namespace blush
