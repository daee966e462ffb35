#include "sdk/analytics/config/RemoteConfigs.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Printable.h"
#include "sdk/analytics/util/Utilities.h"

namespace blush {

namespace {

struct RemoteConfigState {
    CallbackList<> onLoaded;
    // No value means nothing was loaded yet, which remoteConfigData reports as nullptr; a loaded
    // list without entries gives a pointer to an empty vector.
    std::optional<std::vector<RemoteConfigData>> data;
};

RemoteConfigState& State() { return Engine::Current().Statics<RemoteConfigState>(); }

// The result points into the stored list, so it must not be kept across a SetRemoteConfigs. With
// duplicate keys the first entry wins.
const std::string* Find(std::string_view key) {
    const auto& data = State().data;
    if (!data) return nullptr;
    for (const RemoteConfigData& entry : *data) {
        if (entry.key == key) return &entry.value;
    }
    return nullptr;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Parses the whole of `text` (surrounding spaces and a leading '+' allowed) with from_chars,
// which always reads '.' as the decimal point.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    text = Trimmed(text);
    // from_chars itself refuses a leading '+', so one is taken off: " +15 " is trimmed to "+15",
    // then read as 15.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses leftovers: as a whole number, "3.5" stops at the '.' and fails. A
    // number too large for T, such as 3000000000 for 32 bits, fails through ec.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// `fallback` is only wording for the log; the caller returns the actual value, so the two must
// agree.
void WarnUnconverted(std::string_view key, const std::string& value, const char* expected, const char* fallback) {
    Engine::Current().Log().Warning("(Vesk) RemoteConfigs: the value " + Printable(value) + " of \"" +
                                    std::string(key) + "\" is not " + expected + "; using " + fallback);
}

}  // namespace

CallbackList<>& RemoteConfigs::OnRemoteConfigLoaded() { return State().onLoaded; }

const std::vector<RemoteConfigData>* RemoteConfigs::remoteConfigData() {
    const auto& data = State().data;
    return data ? &*data : nullptr;
}

void RemoteConfigs::SetRemoteConfigs(std::string_view rcData) {
    RemoteConfigState& state = State();
    if (rcData == "null") {
        // A JSON null: no settings.
        state.data.reset();
    } else if (!rcData.empty()) {
        std::string error;
        if (auto parsed = Utilities::FromJsonArray<RemoteConfigData>(rcData, &error)) {
            state.data = std::move(*parsed);
        } else {
            Engine::Current().Log().Warning("(Vesk) RemoteConfigs: remote_config is not a JSON list of settings (" +
                                            error + "); the previous settings are kept");
        }
    }
    if (state.onLoaded.HasSubscribers()) state.onLoaded.Invoke();
}

template <>
bool RemoteConfigs::Get<bool>(std::string_view key) {
    const std::string* value = Find(key);
    if (!value) return false;
    const std::string_view text = Trimmed(*value);
    auto equalsIgnoringCase = [text](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            // Only the setting's text is lowered, so the words passed in must be in lower case.
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase("true")) return true;
    // A plain "false" is a valid answer and gives no warning; "1" or "yes" gives one and counts as
    // false.
    if (!equalsIgnoringCase("false")) WarnUnconverted(key, *value, "true or false", "false");
    return false;
}

template <>
std::int32_t RemoteConfigs::Get<std::int32_t>(std::string_view key) {
    const std::string* value = Find(key);
    if (!value) return 0;
    std::int32_t number = 0;
    if (ParseNumber(*value, number)) return number;
    WarnUnconverted(key, *value, "a whole number of 32 bits", "0");
    return 0;
}

template <>
double RemoteConfigs::Get<double>(std::string_view key) {
    const std::string* value = Find(key);
    if (!value) return 0.0;
    double number = 0.0;
    if (ParseNumber(*value, number)) return number;
    WarnUnconverted(key, *value, "a decimal number", "0");
    return 0.0;
}

template <>
std::string RemoteConfigs::Get<std::string>(std::string_view key) {
    const std::string* value = Find(key);
    return value ? *value : std::string();
}

}  // namespace blush
