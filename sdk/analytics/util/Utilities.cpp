#include "sdk/analytics/util/Utilities.h"

#include <array>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/WallClock.h"
#include "sdk/analytics/core/Vesk.h"
#include "sdk/analytics/util/JsonRecordWriter.h"

namespace blush {

namespace {

// Codes by SystemLanguage value, 0 to 42.
constexpr std::array<std::string_view, 43> kIsoCodes = {
    "AF", "AR", "EU", "BY", "BG", "CA", "ZH", "CS", "DA", "NL", "EN", "ET", "FO", "FI", "FR",
    "DE", "EL", "IW", "HU", "IS", "IN", "IT", "JA", "KO", "LV", "LT", "NO", "PL", "PT", "RO",
    "RU", "SH", "SK", "SL", "ES", "SV", "TH", "TR", "UK", "VI", "ZH", "ZH", "EN",
};

// Indexed by the number of a RequestType. ToLowerString takes its upper bound from the size of
// this table, so inserting a name in the middle would shift the ones after it.
constexpr std::array<std::string_view, 8> kLowerTypeNames = {
    "init", "session", "open", "progression", "event", "monitoring", "revenue", "test",
};

void AppendCodePoint(std::string& out, char32_t code) {
    // Surrogates and values past 0x10FFFF have no UTF-8 form; replacing them first keeps the
    // output well-formed.
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFD;
    const auto c = static_cast<std::uint32_t>(code);
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // The lead byte takes the top four bits and each following byte six more: 0x20AC becomes
        // E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The value's default text form; false for a text that does not exist.
bool ValueText(const CustomData::Value& value, std::string& text) {
    // Leaves before anything is appended, and BuildCustomJson then drops the entry, key included.
    // An empty string is different: it counts as a text and is written as "".
    if (std::holds_alternative<std::monostate>(value)) return false;
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        JsonRecordWriter::AppendInt(text, *number);
    } else if (const auto* wide = std::get_if<std::int64_t>(&value)) {
        JsonRecordWriter::AppendInt(text, *wide);
    } else if (const auto* single = std::get_if<float>(&value)) {
        // A float is not widened first: as a double, 0.1f would come out as 0.10000000149011612
        // instead of 0.1.
        JsonRecordWriter::AppendFloat(text, *single);
    } else if (const auto* real = std::get_if<double>(&value)) {
        JsonRecordWriter::AppendDouble(text, *real);
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        text += *flag ? "True" : "False";
    } else if (const auto* plain = std::get_if<std::string>(&value)) {
        // Stays unescaped here, because BuildCustomJson escapes the finished text and doing it
        // twice would double the backslashes.
        text += *plain;
    } else if (const auto* character = std::get_if<char32_t>(&value)) {
        AppendCodePoint(text, *character);
    }
    return true;
}

std::string OpenSslError() {
    // Takes the oldest error off the calling thread's OpenSSL queue; 0 means that the queue is
    // empty.
    const unsigned long code = ERR_get_error();
    if (code == 0) return "no reason given";
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    return buffer;
}

// The overloads let one deleter type serve both handles, chosen by the pointer type.
struct MacDeleter {
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};

}  // namespace

std::int64_t Utilities::Timestamp() { return Engine::Current().Wall().UtcNowMs(); }

std::string_view Utilities::GetISOCODE(SystemLanguage language) {
    const auto index = static_cast<int>(language);
    // The check comes before the cast to an unsigned index: 42 is the last value accepted, while
    // -1 and 43 throw.
    if (index < 0 || index >= static_cast<int>(kIsoCodes.size())) {
        throw std::out_of_range("lang: " + std::to_string(index) + " is not a system language");
    }
    return kIsoCodes[static_cast<std::size_t>(index)];
}

std::string_view Utilities::ConnectionType() {
    switch (Engine::Current().App().InternetReachability()) {
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "cellular";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "wifi";
        case NetworkReachability::NotReachable: break;
    }
    // Reached for NotReachable and also for a value that matches no case.
    return "notReachable";
}

std::string Utilities::TimezoneOffsetText(std::int32_t offsetSeconds) {
    // Widened before the sign is flipped, since the lowest 32-bit value has no positive
    // counterpart in 32 bits. For -19800 the magnitude is 19800, which gives 5 hours, 30 minutes
    // and 0 seconds, so "-05:30:00".
    const std::int64_t magnitude = offsetSeconds < 0 ? -static_cast<std::int64_t>(offsetSeconds) : offsetSeconds;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%02d:%02d:%02d", offsetSeconds < 0 ? "-" : "",
                  static_cast<int>(magnitude / 3600), static_cast<int>(magnitude % 3600 / 60),
                  static_cast<int>(magnitude % 60));
    return buffer;
}

double Utilities::RoundToOneDecimal(double value) {
    if (!std::isfinite(value)) return value;
    // nearbyint rounds half to even in the default rounding mode.
    return std::nearbyint(value * 10.0) / 10.0;
}

bool Utilities::SaveToFile(std::string_view filename, std::string_view text) {
    return Engine::Current().Files().WriteAllText(filename, text);
}

std::optional<std::string> Utilities::ReadFromFile(std::string_view filename) {
    return Engine::Current().Files().ReadAllText(filename);
}

bool Utilities::IsFileExists(std::string_view filename) { return Engine::Current().Files().Exists(filename); }

bool Utilities::DeleteFile(std::string_view filename) { return Engine::Current().Files().Delete(filename); }

void Utilities::ReportUnreadableFile(std::string_view fileName, std::string_view parseError) {
    std::string message;
    if (parseError.empty()) {
        message = "could not read the file \"";
        message += fileName;
        message += '"';
    } else {
        message = "\"";
        message += fileName;
        message += "\": ";
        message += parseError;
    }
    ReportJsonConvertError(message);
}

bool Utilities::IsNotAFile(std::string_view filename) {
    const auto path = Engine::Current().Files().Resolve(filename);
    std::error_code error;
    const std::filesystem::file_status status = path ? std::filesystem::symlink_status(*path, error)
                                                     : std::filesystem::file_status();
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

std::optional<std::string> Utilities::SetAsideUnreadable(std::string_view filename, std::string& error) {
    // The clock may give two runs the same time (a simulated one always does): the data folder
    // then picks a free name, so an earlier file kept aside is never replaced.
    return Engine::Current().Files().SetAside(filename, "unreadable-" + std::to_string(Timestamp()), error);
}

std::string Utilities::SignString(std::string_view data, std::string_view secretKey) {
    const std::unique_ptr<EVP_MAC, MacDeleter> mac(EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr));
    // A failed fetch leaves the context null as well, so the failure is handled once, through `ok`
    // below.
    const std::unique_ptr<EVP_MAC_CTX, MacDeleter> context(mac ? EVP_MAC_CTX_new(mac.get()) : nullptr);
    // OpenSSL's parameter constructor wants a non-const pointer and keeps it, so the name is a
    // local array that must outlive the EVP_MAC_init call. The length 0 makes OpenSSL measure the
    // string itself.
    char digestName[] = OSSL_DIGEST_NAME_SHA2_256;
    const OSSL_PARAM parameters[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
        OSSL_PARAM_construct_end(),
    };
    // HMAC takes an empty key only through a non-null pointer.
    static const unsigned char kNoKey = 0;
    const auto* key = secretKey.empty() ? &kNoKey : reinterpret_cast<const unsigned char*>(secretKey.data());
    unsigned char digest[EVP_MAX_MD_SIZE];
    std::size_t length = 0;
    // The chain stops at the first step that fails, so a null context never reaches OpenSSL and
    // `length` counts only when the final step succeeded.
    const bool ok = context && EVP_MAC_init(context.get(), key, secretKey.size(), parameters) == 1 &&
                    EVP_MAC_update(context.get(), reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1 &&
                    EVP_MAC_final(context.get(), digest, &length, sizeof digest) == 1;
    if (!ok) {
        // Signing also works without an engine; the empty result is then the caller's only sign of
        // failure.
        if (Engine* engine = Engine::CurrentOrNull()) {
            engine->Log().Error("(Vesk) SignString: HMAC-SHA256 failed: " + OpenSslError());
        }
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        // High half first, so the byte 0x3F becomes "3f" and a 32-byte digest becomes 64
        // characters.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xF];
    }
    return hex;
}

std::string Utilities::BuildCustomJson(const CustomData& fields) {
    std::string json = "{";
    std::string text;
    bool written = false;
    for (const auto& [key, value] : fields.Entries()) {
        // ValueText appends, so the reused buffer has to be emptied or it would carry the previous
        // entry's text.
        text.clear();
        if (!ValueText(value, text)) continue;
        // The comma goes before an entry and only once one has been written, so skipped entries
        // leave no stray commas: a=1, b without a text, c=true gives {"a": "1","c": "True"}.
        if (written) json += ',';
        written = true;
        json += '"';
        JsonRecordWriter::AppendEscaped(json, key);
        json += "\": \"";
        JsonRecordWriter::AppendEscaped(json, text);
        json += '"';
    }
    json += '}';
    return json;
}

std::string Utilities::ToLowerString(RequestType type) {
    const auto index = static_cast<std::int32_t>(type);
    // Outside the table the number itself is the text, so 8 gives "8" and -1 gives "-1".
    if (index < 0 || index >= static_cast<std::int32_t>(kLowerTypeNames.size())) return std::to_string(index);
    return std::string(kLowerTypeNames[static_cast<std::size_t>(index)]);
}

// TryJsonConvertByFileName comes here when a file exists but cannot be read or parsed; a missing
// file is not reported.
void Utilities::ReportJsonConvertError(std::string_view message) {
    CustomData data;
    data.AddObject("error", message);
    Vesk::SendCustomEvent("json_convert_error", &data);
}

}  // namespace blush
