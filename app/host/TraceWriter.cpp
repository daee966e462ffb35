#include "app/host/TraceWriter.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <ostream>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/platform/SettingsStore.h"

namespace blush {

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF are not valid).
std::size_t Utf8SequenceLength(std::string_view text) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and pass
    // the one-byte test below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 could only begin overlong forms, so they end in the invalid branch, like stray
    // continuation bytes and leads above 0xF4.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Four leads narrow the range of the second byte. After 0xED, for instance, ED A0 80 would
        // encode the surrogate U+D800, so the upper bound drops to 0x9F.
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this must precede the reads of the
    // following bytes.
    if (text.size() < length)
        return 0;
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

void WriteText(JsonWriter& writer, std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            valid += "\xEF\xBF\xBD";
            // Only the bad lead byte is skipped, so valid text right after it survives: E2 41
            // becomes U+FFFD followed by "A".
            text.remove_prefix(1);
            continue;
        }
        valid.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    writer.String(valid.data(), static_cast<rapidjson::SizeType>(valid.size()));
}

void WriteNumber(JsonWriter& writer, double value) {
    // RapidJSON's writer by default refuses NaN and infinities and writes nothing, which would
    // leave the key without a value.
    if (std::isfinite(value)) {
        writer.Double(value);
    } else {
        writer.Null();
    }
}

template <class Mask>
void WriteValue(JsonWriter& writer, const TraceValue& value, const Mask& mask) {
    std::visit(
        [&](const auto& item) {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, std::int64_t>) {
                writer.Int64(item);
            } else if constexpr (std::is_same_v<T, double>) {
                WriteNumber(writer, item);
            } else if constexpr (std::is_same_v<T, bool>) {
                writer.Bool(item);
            } else if constexpr (std::is_same_v<T, std::string>) {
                // Masking comes before the UTF-8 repair, so masks are compared with the original
                // bytes.
                WriteText(writer, mask(item));
            } else {
                writer.StartArray();
                for (const std::string& text : item)
                    WriteText(writer, mask(text));
                writer.EndArray();
            }
        },
        value);
}

}  // namespace

TraceWriter::TraceWriter(Engine& engine, std::ostream& out) : _engine(engine), _out(out) {
    // The handlers capture `this`, so the writer must stay at one address; its deleted copy
    // operations ensure that.
    _traceSink = engine.Tracing().AddSink([this](const TraceRecord& record) { Write(record); });
    _logListener = engine.Log().AddListener([this](const LogMessage& message) {
        Write({"log", {{"level", std::string(LogTypeName(message.type))}, {"text", message.text}}});
    });
    _prefListener = engine.Settings().AddWriteListener(
        [this](const std::string& key, const std::string& value) {
            Write({"pref", {{"key", key}, {"value", value}}});
        });
}

void TraceWriter::WriteLog(const std::vector<LogMessage>& lines) {
    for (const LogMessage& message : lines)
        Write({"log", {{"level", std::string(LogTypeName(message.type))}, {"text", message.text}}});
}

TraceWriter::~TraceWriter() {
    _out.flush();
}

void TraceWriter::Mask(std::string text, std::string placeholder) {
    // An empty text matches at every position, so the loop in Masked would never end.
    if (text.empty())
        return;
    _masks.emplace_back(std::move(text), std::move(placeholder));
}

std::string TraceWriter::Masked(std::string text) const {
    if (_masks.empty())
        return text;
    // Masks run in the order they were added, each on the result of the one before, so a longer
    // path must be added before its own prefix. The search resumes behind the placeholder, which
    // may therefore contain the masked text: "a" to "aa" turns "ba" into "baa" and stops.
    for (const auto& [from, to] : _masks) {
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

void TraceWriter::Write(const TraceRecord& record) {
    const Time& clock = _engine.Clock();
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    writer.Key("frame");
    writer.Int64(clock.FrameCount());
    writer.Key("time");
    WriteNumber(writer, clock.GameTime());
    writer.Key("real");
    WriteNumber(writer, clock.UnscaledTime());
    writer.Key("type");
    // The type and the field names are written unmasked; masks reach only the field values.
    WriteText(writer, record.type);
    for (const auto& [name, value] : record.fields) {
        WriteText(writer, name);
        WriteValue(writer, value, [this](const std::string& text) { return Masked(text); });
    }
    writer.EndObject();
    _out.write(buffer.GetString(), static_cast<std::streamsize>(buffer.GetSize()));
    _out.put('\n');
    _out.flush();
    ++_lines;
}

}  // namespace blush
