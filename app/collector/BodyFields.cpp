#include "app/collector/BodyFields.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <system_error>

#include "app/collector/JsonText.h"

namespace blush::collector {

namespace {

const rapidjson::Value* Member(const rapidjson::Value& object, const char* name) {
    const auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

std::optional<std::string> Text(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = Member(object, name);
    if (!value || !value->IsString())
        return std::nullopt;
    return std::string(value->GetString(), value->GetStringLength());
}

std::optional<std::int64_t> Whole(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = Member(object, name);
    if (!value || !value->IsInt64())
        return std::nullopt;
    return value->GetInt64();
}

std::optional<double> Number(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = Member(object, name);
    if (!value || !value->IsNumber())
        return std::nullopt;
    return value->GetDouble();
}

// A member that is a JSON object, or a text holding one (as the SDK sends custom_data and
// log_data); parsed into `holder` when it is a text.
const rapidjson::Value* NestedObject(const rapidjson::Value& object, const char* name,
                                     rapidjson::Document& holder) {
    const rapidjson::Value* value = Member(object, name);
    if (!value)
        return nullptr;
    if (value->IsString()) {
        std::string ignored;
        if (!ParseJson({value->GetString(), value->GetStringLength()}, holder, ignored))
            return nullptr;
        value = &holder;
    }
    return value->IsObject() ? value : nullptr;
}

// A number, or a text that is a decimal number (custom data carries every value as a text).
std::optional<double> Amount(const rapidjson::Value& value) {
    if (value.IsNumber())
        return value.GetDouble();
    if (!value.IsString())
        return std::nullopt;
    const char* begin = value.GetString();
    const char* end = begin + value.GetStringLength();
    double number = 0.0;
    const auto [stop, failure] = std::from_chars(begin, end, number);
    if (failure != std::errc{} || stop != end || !std::isfinite(number))
        return std::nullopt;
    return number;
}

void ReadRevenue(const rapidjson::Value& custom, BodyFields& fields) {
    for (const char* name : {"revenue", "value", "amount", "price"}) {
        if (const rapidjson::Value* value = Member(custom, name)) {
            fields.revenue = Amount(*value);
            if (fields.revenue)
                break;
        }
    }
    fields.currency = Text(custom, "currency");
}

}  // namespace

std::optional<BodyFields> BodyFields::Read(std::string_view body, bool revenueReport,
                                           std::string& reason) {
    rapidjson::Document document;
    std::string error;
    if (!ParseJson(body, document, error)) {
        reason = "the body is not JSON: " + error;
        return std::nullopt;
    }
    if (!document.IsObject()) {
        reason = std::string("the body is ") + JsonKindOf(document) + ", expected a JSON object";
        return std::nullopt;
    }
    BodyFields fields;
    fields.userId = Text(document, "user_id").value_or("");
    fields.sessionId = Whole(document, "session_id");
    fields.type = Text(document, "type");
    fields.level = Whole(document, "level");
    fields.levelTryCount = Whole(document, "level_try_count");
    fields.levelDuration = Number(document, "level_duration");
    fields.duration = Number(document, "duration");

    if (const rapidjson::Value* custom = Member(document, "custom_data")) {
        fields.customData = custom->IsString()
                                ? std::string(custom->GetString(), custom->GetStringLength())
                                : CompactJson(*custom);
    }
    rapidjson::Document logHolder;
    if (const rapidjson::Value* log = NestedObject(document, "log_data", logHolder)) {
        fields.fps = Number(*log, "fps");
        fields.logString = Text(*log, "log_string");
    }
    if (revenueReport) {
        rapidjson::Document customHolder;
        if (const rapidjson::Value* custom = NestedObject(document, "custom_data", customHolder))
            ReadRevenue(*custom, fields);
    }
    return fields;
}

}  // namespace blush::collector
