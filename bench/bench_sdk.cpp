// The analytics SDK's records: serialising and parsing request bodies, the init response and
// the queue file, with the SDK's direct writer and reader beside RapidJSON's writer and its
// reader (SAX, filling the same record) and document parser. Items are records per second.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "sdk/analytics/records/EventData.h"
#include "sdk/analytics/records/InitResponse.h"
#include "sdk/analytics/records/QueueData.h"
#include "sdk/analytics/util/RecordJson.h"

namespace {

using blush::EventData;
using blush::InitResponse;
using blush::QueueData;
using blush::RequestType;
using blush::VeskRequest;
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// The two times are above the 32-bit range, so they exercise the 64-bit number paths. geo_data and
// custom_data hold JSON as plain text, whose quotes a writer has to escape. platform is not set
// here and keeps the record's default.
EventData SampleEvent() {
    EventData data;
    data.creation_date = 1'767'225'601'500;
    data.session_id = 1'767'225'600'000;
    data.user_id = "5f1c2a9e-7b3d-4c8e-9a12-6d0f4b7e3c21";
    data.idfa = "38400000-8cf0-11bd-b23e-10b96e40000d";
    data.idfv = "0123456789abcdef0123456789abcdef";
    data.ab_test_id = "ab-2026-01-b";
    data.user_tag = "NOT_TAGGED";
    data.geo_data = R"({"country":"DE","region":"NW","city":"Cologne"})";
    data.bundle_id = "com.pelluce.blush";
    data.app_version = "0.1.0";
    data.build_no = "142";
    data.device_model = "Blush Test Device";
    data.os_version = "Android OS 14 / API-34 (UP1A.231005.007)";
    data.sdk_version = "v0.0.1";
    data.engine_version = "blush-engine 0.1";
    data.lang = "DE";
    data.timezone_offset = "01:00:00";
    data.connection_type = "wifi";
    data.api = "v1-test-05";
    data.type = "store_item_unlocked";
    data.level = 37;
    data.custom_data = R"({"item": "lipstick_ruby","price": "250","paid_with": "Money","tab": "Cluster_2"})";
    return data;
}

InitResponse SampleResponse() {
    InitResponse response;
    response.user_id = "5f1c2a9e-7b3d-4c8e-9a12-6d0f4b7e3c21";
    response.user_tag = "whale";
    response.geo_data = R"({"country":"DE","region":"NW","city":"Cologne"})";
    response.ab_test_id = "ab-2026-01-b";
    // Adjacent literals join with nothing between them, so the comma at the end of the first piece
    // separates the list elements. The whole value is a string in the record, not nested JSON.
    response.remote_config =
        R"([{"key":"is_first_level_on","value":"true"},{"key":"time_interval","value":"45.5"},)"
        R"({"key":"level_frequency","value":"3"},{"key":"store_discount","value":"0.15"}])";
    response.ad_config =
        R"({"network_ids":[{"key":"banner","value":["b-1","b-2"]}],)"
        R"("interstitial_logic":{"is_first_level_on":false,"time_interval":30,"level_frequency":2}})";
    // This is a string of four letters, so it is written in quotes and not as a JSON null.
    response.gdpr_content = "null";
    response.ab_test_update = true;
    response.is_ad_callback_reporting_on = true;
    return response;
}

QueueData SampleQueue() {
    QueueData queue;
    const EventData body = SampleEvent();
    for (int i = 0; i < 20; ++i) {
        VeskRequest request;
        request.url = "https://api.vesk.pelluce.example/dev/v1/event";
        // The body is JSON inside a JSON string, and its geo_data is JSON inside that. A quote in
        // geo_data is one character, becomes two in the body and four in the queue file, which
        // makes this the sample with the most escaping.
        request.data = blush::ToJson(body);
        // Cycles through 0 to 6, so the last request, i = 19, has 5.
        request.tryCount = i % 7;
        request.lastTryTS = 1'767'225'600'000 + i * 1000;
        request.userId = body.user_id;
        request.requestType = RequestType::EVENT;
        queue.queue.push_back(request);
    }
    return queue;
}

// ---- RapidJSON writers of the same records ------------------------------------------------

void Text(Writer& writer, const char* key, const std::string& value) {
    // The key is measured up to its terminator, while the value is passed with its length, so a
    // null character inside a value would not cut it short.
    writer.Key(key);
    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

// Writes members only: the caller must have opened the object and must close it. The order matches
// the start of SlotsOf(EventData).
void WriteHead(Writer& writer, const EventData& d) {
    Text(writer, "platform", d.platform);
    writer.Key("creation_date");
    writer.Int64(d.creation_date);
    writer.Key("session_id");
    writer.Int64(d.session_id);
    Text(writer, "user_id", d.user_id);
    Text(writer, "idfa", d.idfa);
    Text(writer, "idfv", d.idfv);
    Text(writer, "ab_test_id", d.ab_test_id);
    Text(writer, "user_tag", d.user_tag);
    Text(writer, "geo_data", d.geo_data);
    Text(writer, "bundle_id", d.bundle_id);
    Text(writer, "app_version", d.app_version);
    Text(writer, "build_no", d.build_no);
    Text(writer, "device_model", d.device_model);
    Text(writer, "os_version", d.os_version);
    Text(writer, "sdk_version", d.sdk_version);
    Text(writer, "engine_version", d.engine_version);
    Text(writer, "lang", d.lang);
    Text(writer, "timezone_offset", d.timezone_offset);
    Text(writer, "connection_type", d.connection_type);
    Text(writer, "api", d.api);
}

// The overloads of RapidWrite are chosen by the record's type, which lets one template,
// RapidJson_Write, serve all three records. The writer expects a key before each value and an end
// for each start.
void RapidWrite(Writer& writer, const EventData& d) {
    writer.StartObject();
    WriteHead(writer, d);
    Text(writer, "type", d.type);
    writer.Key("level");
    writer.Int(d.level);
    Text(writer, "custom_data", d.custom_data);
    writer.EndObject();
}

void RapidWrite(Writer& writer, const InitResponse& r) {
    writer.StartObject();
    Text(writer, "user_id", r.user_id);
    Text(writer, "user_tag", r.user_tag);
    Text(writer, "geo_data", r.geo_data);
    Text(writer, "ab_test_id", r.ab_test_id);
    Text(writer, "remote_config", r.remote_config);
    Text(writer, "ad_config", r.ad_config);
    Text(writer, "gdpr_content", r.gdpr_content);
    writer.Key("ab_test_update");
    writer.Bool(r.ab_test_update);
    writer.Key("is_ad_callback_reporting_on");
    writer.Bool(r.is_ad_callback_reporting_on);
    writer.EndObject();
}

// An empty queue still gives a complete document, {"queue":[]}. The enum is written as its number.
void RapidWrite(Writer& writer, const QueueData& q) {
    writer.StartObject();
    writer.Key("queue");
    writer.StartArray();
    for (const VeskRequest& r : q.queue) {
        writer.StartObject();
        Text(writer, "url", r.url);
        Text(writer, "data", r.data);
        writer.Key("tryCount");
        writer.Int(r.tryCount);
        writer.Key("lastTryTS");
        writer.Int64(r.lastTryTS);
        Text(writer, "userId", r.userId);
        writer.Key("requestType");
        writer.Int(static_cast<int>(r.requestType));
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
}

// ---- RapidJSON readers (SAX) filling the same records -------------------------------------

// The members of one flat object, matched by name (the expected next one first, as in the
// SDK's reader).
struct Slot {
    // A view, not a copy: the names are string literals, which live as long as the program.
    std::string_view name;
    // The kind decides which type the untyped target is cast to, so it must match the real type of
    // the field.
    enum Kind { Text, Int32, Int64, Flag, Type } kind;
    // Points into a record owned elsewhere. The table is valid only while that record lives and
    // stays at the same address.
    void* target;
};

struct FlatHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, FlatHandler> {
    // The reader calls Key and then the event for the value. Key chooses the slot, and the value
    // event writes through it and clears it. A value of another kind than its slot's is dropped,
    // and a null or a fraction falls to the base handler, which accepts it; in each case the field
    // keeps what it had.
    std::vector<Slot>* slots = nullptr;
    std::size_t next = 0;
    Slot* current = nullptr;
    int depth = 0;

    // Keeps a pointer to the table, so the table must outlive the parse. It does not reset depth,
    // which the caller sets to 0 before each parse.
    void Begin(std::vector<Slot>& table) {
        slots = &table;
        next = 0;
    }
    // Returning false would stop the parse, so the handlers count the depth and always return
    // true. Members of the outermost object are seen at depth 1.
    bool StartObject() { return ++depth, true; }
    bool EndObject(rapidjson::SizeType) { return --depth, true; }
    bool StartArray() { return ++depth, true; }
    bool EndArray(rapidjson::SizeType) { return --depth, true; }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        // Cleared first, so that an unknown or nested key can't send its value to the field of the
        // key before it.
        current = nullptr;
        // In {"a": {"b": 1}} the key b arrives at depth 2 and is skipped, even if the table has a
        // slot called b.
        if (depth != 1) return true;
        const std::string_view key(text, length);
        // While the keys come in the order of the table, each costs one comparison and the scan
        // below is never reached.
        if (next < slots->size() && (*slots)[next].name == key) {
            current = &(*slots)[next++];
            return true;
        }
        for (std::size_t i = 0; i < slots->size(); ++i) {
            if ((*slots)[i].name == key) {
                current = &(*slots)[i];
                // Carries on from the match, so one key out of step costs one scan. With slots a,
                // b, c and a text that starts at b, the scan finds b at 1 and sets next to 2, and
                // c then matches at once. An unknown key leaves next where it was.
                next = i + 1;
                break;
            }
        }
        return true;
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        // The text is copied because the reader's buffer is good only during this call. assign can
        // reuse the memory the string already has.
        if (current && current->kind == Slot::Text) static_cast<std::string*>(current->target)->assign(text, length);
        current = nullptr;
        return true;
    }
    // All integer events end here, because the reader picks the event by the size and sign of the
    // number, not by the field. A level of 37 arrives as Uint and a creation_date as Uint64; the
    // slot's kind then decides the width that is stored.
    bool Int64(std::int64_t value) {
        if (current) {
            if (current->kind == Slot::Int64) *static_cast<std::int64_t*>(current->target) = value;
            if (current->kind == Slot::Int32) *static_cast<std::int32_t*>(current->target) = static_cast<std::int32_t>(value);
            if (current->kind == Slot::Type) *static_cast<RequestType*>(current->target) = static_cast<RequestType>(value);
        }
        current = nullptr;
        return true;
    }
    bool Int(int value) { return Int64(value); }
    bool Uint(unsigned value) { return Int64(value); }
    bool Uint64(std::uint64_t value) { return Int64(static_cast<std::int64_t>(value)); }
    bool Bool(bool value) {
        if (current && current->kind == Slot::Flag) *static_cast<bool*>(current->target) = value;
        current = nullptr;
        return true;
    }
};

// The slots follow the order in which RapidWrite writes the members, which suits the expected-next
// match in FlatHandler::Key. A member left out of this table is ignored on reading.
std::vector<Slot> SlotsOf(EventData& d) {
    return {{"platform", Slot::Text, &d.platform},       {"creation_date", Slot::Int64, &d.creation_date},
            {"session_id", Slot::Int64, &d.session_id}, {"user_id", Slot::Text, &d.user_id},
            {"idfa", Slot::Text, &d.idfa},               {"idfv", Slot::Text, &d.idfv},
            {"ab_test_id", Slot::Text, &d.ab_test_id},   {"user_tag", Slot::Text, &d.user_tag},
            {"geo_data", Slot::Text, &d.geo_data},       {"bundle_id", Slot::Text, &d.bundle_id},
            {"app_version", Slot::Text, &d.app_version}, {"build_no", Slot::Text, &d.build_no},
            {"device_model", Slot::Text, &d.device_model}, {"os_version", Slot::Text, &d.os_version},
            {"sdk_version", Slot::Text, &d.sdk_version}, {"engine_version", Slot::Text, &d.engine_version},
            {"lang", Slot::Text, &d.lang},               {"timezone_offset", Slot::Text, &d.timezone_offset},
            {"connection_type", Slot::Text, &d.connection_type}, {"api", Slot::Text, &d.api},
            {"type", Slot::Text, &d.type},               {"level", Slot::Int32, &d.level},
            {"custom_data", Slot::Text, &d.custom_data}};
}

// The last two are flags, which only the Bool event fills: a number or a string in their place
// would leave them unchanged.
std::vector<Slot> SlotsOf(InitResponse& r) {
    return {{"user_id", Slot::Text, &r.user_id},         {"user_tag", Slot::Text, &r.user_tag},
            {"geo_data", Slot::Text, &r.geo_data},       {"ab_test_id", Slot::Text, &r.ab_test_id},
            {"remote_config", Slot::Text, &r.remote_config}, {"ad_config", Slot::Text, &r.ad_config},
            {"gdpr_content", Slot::Text, &r.gdpr_content}, {"ab_test_update", Slot::Flag, &r.ab_test_update},
            {"is_ad_callback_reporting_on", Slot::Flag, &r.is_ad_callback_reporting_on}};
}

// The queue file: a list of flat request objects under "queue".
struct QueueHandler : FlatHandler {
    // The record that receives the requests, set by the caller before parsing. Depth 1 is the
    // outer object, 2 the list and 3 a request in it.
    QueueData* queue = nullptr;
    std::vector<Slot> request;
    int listDepth = 0;

    // The reader is a template over the handler's type, so this hides the version in FlatHandler
    // without being virtual. The events not redefined here are inherited.
    bool StartObject() {
        ++depth;
        if (depth == 3 && listDepth == 2) {
            // Adding an element may move the earlier ones and leave pointers to them stale. The
            // slot table is therefore made anew for each request and refers only to the newest.
            VeskRequest& r = queue->queue.emplace_back();
            request = {{"url", Slot::Text, &r.url},         {"data", Slot::Text, &r.data},
                       {"tryCount", Slot::Int32, &r.tryCount}, {"lastTryTS", Slot::Int64, &r.lastTryTS},
                       {"userId", Slot::Text, &r.userId},   {"requestType", Slot::Type, &r.requestType}};
            Begin(request);
        }
        return true;
    }
    bool StartArray() { return listDepth = ++depth, true; }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        if (depth != 3) {
            current = nullptr;
            return true;
        }
        --depth;
        FlatHandler::Key(text, length, copy);
        ++depth;
        return true;
    }
};

// ---- Benchmarks ---------------------------------------------------------------------------

template <class Record>
void Direct_Write(benchmark::State& state, const Record& record) {
    // One buffer serves all iterations. Clearing keeps its memory, so even a record longer than
    // 4,096 bytes makes it grow only in the first iteration.
    std::string out;
    out.reserve(4096);
    for (auto _ : state) {
        out.clear();
        blush::AppendJson(out, record);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
    // Each iteration writes the same text, so the size of the last one stands for them all.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}

template <class Record>
void RapidJson_Write(benchmark::State& state, const Record& record) {
    // Clear keeps the buffer's memory, as with the string in Direct_Write.
    rapidjson::StringBuffer buffer;
    for (auto _ : state) {
        buffer.Clear();
        // A writer is finished once it has written a complete document, so each iteration makes a
        // new one, and its set-up is part of the measured time.
        Writer writer(buffer);
        RapidWrite(writer, record);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buffer.GetSize()));
}

template <class Record>
void Direct_Read(benchmark::State& state, const Record& sample) {
    // The text is made before the loop and in the same way in all three read benchmarks, so they
    // parse identical input.
    const std::string text = blush::ToJson(sample);
    // The record is reused, so its strings can keep their memory from one iteration to the next.
    Record record;
    std::string error;
    for (auto _ : state) {
        // Decided at compile time: for the other records the statement is discarded, so they need
        // no queue member.
        if constexpr (std::is_same_v<Record, QueueData>) record.queue.clear();
        if (!blush::FromJson(text, record, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(&record);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

template <class Record>
void RapidJson_Reader(benchmark::State& state, const Record& sample) {
    const std::string text = blush::ToJson(sample);
    Record record;
    rapidjson::Reader reader;
    if constexpr (std::is_same_v<Record, QueueData>) {
        QueueHandler handler;
        handler.queue = &record;
        for (auto _ : state) {
            record.queue.clear();
            // A complete parse brings the depth back to 0, but one that fails stops part of the
            // way, so it is set before each run.
            handler.depth = 0;
            // Parsing consumes the stream, so each iteration needs a new one over the same text.
            rapidjson::StringStream stream(text.c_str());
            if (!reader.Parse(stream, handler)) state.SkipWithError("parse failed");
            benchmark::DoNotOptimize(&record);
        }
    } else {
        // One table is enough, because the record stays in place for the whole run. Begin only
        // rewinds it to the first slot.
        std::vector<Slot> slots = SlotsOf(record);
        FlatHandler handler;
        for (auto _ : state) {
            handler.Begin(slots);
            handler.depth = 0;
            rapidjson::StringStream stream(text.c_str());
            if (!reader.Parse(stream, handler)) state.SkipWithError("parse failed");
            benchmark::DoNotOptimize(&record);
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

template <class Record>
void RapidJson_Document(benchmark::State& state, const Record& sample) {
    const std::string text = blush::ToJson(sample);
    Record record;
    // Reading takes two steps here: the whole text becomes a tree of values, and the fields are
    // then copied out of it into the record.
    rapidjson::Document document;
    for (auto _ : state) {
        document.Parse(text.c_str(), text.size());
        if (document.HasParseError()) state.SkipWithError("parse failed");
        if constexpr (std::is_same_v<Record, QueueData>) {
            record.queue.clear();
            for (const auto& item : document["queue"].GetArray()) {
                VeskRequest& r = record.queue.emplace_back();
                // Looking up a member with brackets requires it to exist. The flat records below
                // use FindMember instead, which can report a missing one.
                r.url.assign(item["url"].GetString(), item["url"].GetStringLength());
                r.data.assign(item["data"].GetString(), item["data"].GetStringLength());
                r.tryCount = item["tryCount"].GetInt();
                r.lastTryTS = item["lastTryTS"].GetInt64();
                r.userId.assign(item["userId"].GetString(), item["userId"].GetStringLength());
                r.requestType = static_cast<RequestType>(item["requestType"].GetInt());
            }
        } else {
            // The table is made inside the loop, so its cost is part of the time, unlike in
            // RapidJson_Reader.
            for (const Slot& slot : SlotsOf(record)) {
                // StringRef wraps the name without copying it. FindMember searches from the first
                // member each time, so an event makes 23 separate searches.
                const auto member = document.FindMember(rapidjson::StringRef(slot.name.data(), slot.name.size()));
                // A missing member leaves the field as the previous iteration set it.
                if (member == document.MemberEnd()) continue;
                if (slot.kind == Slot::Text) static_cast<std::string*>(slot.target)->assign(member->value.GetString());
                if (slot.kind == Slot::Int64) *static_cast<std::int64_t*>(slot.target) = member->value.GetInt64();
                if (slot.kind == Slot::Int32) *static_cast<std::int32_t*>(slot.target) = member->value.GetInt();
                if (slot.kind == Slot::Flag) *static_cast<bool*>(slot.target) = member->value.GetBool();
            }
        }
        benchmark::DoNotOptimize(&record);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Built once before main, outside any timed loop. kQueue makes its own event through SampleEvent
// and does not depend on kEvent.
const EventData kEvent = SampleEvent();
const InitResponse kResponse = SampleResponse();
const QueueData kQueue = SampleQueue();

// The record's type is deduced from the constant passed in, and that picks the overloads and the
// compile-time branches in the templates.
void BM_EventBody_Write_Direct(benchmark::State& state) { Direct_Write(state, kEvent); }
void BM_EventBody_Write_RapidJsonWriter(benchmark::State& state) { RapidJson_Write(state, kEvent); }
void BM_EventBody_Read_Direct(benchmark::State& state) { Direct_Read(state, kEvent); }
void BM_EventBody_Read_RapidJsonReader(benchmark::State& state) { RapidJson_Reader(state, kEvent); }
void BM_EventBody_Read_RapidJsonDocument(benchmark::State& state) { RapidJson_Document(state, kEvent); }
void BM_InitResponse_Write_Direct(benchmark::State& state) { Direct_Write(state, kResponse); }
void BM_InitResponse_Write_RapidJsonWriter(benchmark::State& state) { RapidJson_Write(state, kResponse); }
void BM_InitResponse_Read_Direct(benchmark::State& state) { Direct_Read(state, kResponse); }
void BM_InitResponse_Read_RapidJsonReader(benchmark::State& state) { RapidJson_Reader(state, kResponse); }
void BM_InitResponse_Read_RapidJsonDocument(benchmark::State& state) { RapidJson_Document(state, kResponse); }
// The 20 is the number of requests SampleQueue makes; change both together. One item here is a
// whole queue file, not one request.
void BM_QueueFile20_Write_Direct(benchmark::State& state) { Direct_Write(state, kQueue); }
void BM_QueueFile20_Write_RapidJsonWriter(benchmark::State& state) { RapidJson_Write(state, kQueue); }
void BM_QueueFile20_Read_Direct(benchmark::State& state) { Direct_Read(state, kQueue); }
void BM_QueueFile20_Read_RapidJsonReader(benchmark::State& state) { RapidJson_Reader(state, kQueue); }
void BM_QueueFile20_Read_RapidJsonDocument(benchmark::State& state) { RapidJson_Document(state, kQueue); }

BENCHMARK(BM_EventBody_Write_Direct);
BENCHMARK(BM_EventBody_Write_RapidJsonWriter);
BENCHMARK(BM_EventBody_Read_Direct);
BENCHMARK(BM_EventBody_Read_RapidJsonReader);
BENCHMARK(BM_EventBody_Read_RapidJsonDocument);
BENCHMARK(BM_InitResponse_Write_Direct);
BENCHMARK(BM_InitResponse_Write_RapidJsonWriter);
BENCHMARK(BM_InitResponse_Read_Direct);
BENCHMARK(BM_InitResponse_Read_RapidJsonReader);
BENCHMARK(BM_InitResponse_Read_RapidJsonDocument);
BENCHMARK(BM_QueueFile20_Write_Direct);
BENCHMARK(BM_QueueFile20_Write_RapidJsonWriter);
BENCHMARK(BM_QueueFile20_Read_Direct);
BENCHMARK(BM_QueueFile20_Read_RapidJsonReader);
BENCHMARK(BM_QueueFile20_Read_RapidJsonDocument);

}  // namespace

BENCHMARK_MAIN();
