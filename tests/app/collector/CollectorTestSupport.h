#pragma once

#include <httplib.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/collector/CollectorConfig.h"
#include "app/collector/CollectorServer.h"
#include "app/collector/CollectorStore.h"
#include "sdk/analytics/records/EventData.h"
#include "sdk/analytics/records/FPSData.h"
#include "sdk/analytics/records/InitData.h"
#include "sdk/analytics/records/LogData.h"
#include "sdk/analytics/records/MonitoringData.h"
#include "sdk/analytics/records/OpenData.h"
#include "sdk/analytics/records/ProgressionData.h"
#include "sdk/analytics/records/RevenueData.h"
#include "sdk/analytics/records/SessionData.h"
#include "sdk/analytics/records/VeskRequest.h"
#include "sdk/analytics/util/CustomData.h"
#include "sdk/analytics/util/RecordJson.h"
#include "sdk/analytics/util/Utilities.h"
#include "tests/support/TempFolder.h"

namespace blush::collector::test {

inline constexpr const char* kApp = "test-app";

// Two apps, and init answers whose every configured field is set.
inline CollectorConfig TestConfig() {
    CollectorConfig config;
    config.apps = {kApp, "other-app"};
    config.abTestId = "ab-7";
    config.remoteConfig = R"([{"key":"time_interval","value":"45"}])";
    config.adConfig = R"({"network_ids":[]})";
    config.gdprContent = "null";
    return config;
}

// The head the SDK fills, for the user `userId` in the session `sessionId`.
template <class Record>
Record WithHead(Record record, std::string userId, std::int64_t sessionId = 1767225600000) {
    record.creation_date = sessionId + 1000;
    record.session_id = sessionId;
    record.user_id = std::move(userId);
    record.idfv = "device-1";
    record.bundle_id = "com.pelluce.blush";
    record.app_version = "1.0";
    record.sdk_version = "v0.0.1";
    record.api = "v1-test-05";
    return record;
}

inline std::string Progression(std::string user, std::string type, int level, int tryCount,
                               double seconds) {
    ProgressionData record = WithHead(ProgressionData{}, std::move(user));
    record.type = std::move(type);
    record.level = level;
    record.level_try_count = tryCount;
    record.level_duration = seconds;
    CustomData score;
    score.AddObject("score", 87);
    record.custom_data = Utilities::BuildCustomJson(score);
    return ToJson(record);
}

inline std::string Session(std::string user, std::int64_t start, double seconds) {
    SessionData record = WithHead(SessionData{}, std::move(user), start);
    record.start_time = start;
    record.AssignEndTimeAndDuration(start + std::llround(seconds * 1000.0));
    return ToJson(record);
}

inline std::string Event(std::string user, std::string type) {
    EventData record = WithHead(EventData{}, std::move(user));
    record.type = std::move(type);
    record.level = 1;
    record.custom_data = "{}";
    return ToJson(record);
}

inline std::string FrameRate(std::string user, std::string type, int level, double fps) {
    MonitoringData<std::string> record = WithHead(MonitoringData<std::string>{}, std::move(user));
    record.type = std::move(type);
    record.battery_level = 80;
    record.battery_status = "Discharging";
    record.level = level;
    record.log_data = ToJson(FPSData{fps});
    return ToJson(record);
}

inline std::string ErrorReport(std::string user, std::string text, int level) {
    MonitoringData<std::string> record = WithHead(MonitoringData<std::string>{}, std::move(user));
    record.type = "error";
    record.level = level;
    LogData log;
    log.log_string = std::move(text);
    log.stack_trace = "at Game.Update\nat Engine.Frame";
    record.log_data = ToJson(log);
    return ToJson(record);
}

inline std::string Revenue(std::string user, std::string type, std::string amount,
                           std::string currency) {
    RevenueData record = WithHead(RevenueData{}, std::move(user));
    record.type = std::move(type);
    record.level = 2;
    CustomData custom;
    custom.AddObject("revenue", amount);
    custom.AddObject("currency", currency);
    record.custom_data = Utilities::BuildCustomJson(custom);
    return ToJson(record);
}

// A collector on a free loopback port with a database in a fresh folder, stopped at the end.
class RunningCollector {
public:
    explicit RunningCollector(FaultOptions faults = {}, std::chrono::milliseconds readTimeout =
                                                            std::chrono::milliseconds(5000)) {
        std::string error;
        _store = CollectorStore::Open(_folder.Path() / "collector.db", error);
        if (!_store)
            throw std::runtime_error(error);
        ServerOptions options;
        options.faults = faults;
        options.readTimeout = readTimeout;
        _server = std::make_unique<CollectorServer>(*_store, TestConfig(), options);
        if (!_server->Start(error))
            throw std::runtime_error(error);
    }

    int Port() const { return _server->Port(); }
    CollectorServer& Server() { return *_server; }
    CollectorStore& Store() { return *_store; }

    // A client of its own per call: a dropped connection cannot spoil the next request.
    httplib::Result Post(const std::string& path, const std::string& body,
                         const std::string& app = kApp) {
        httplib::Client client("127.0.0.1", Port());
        httplib::Headers headers;
        if (!app.empty())
            headers.emplace("x-app-id", app);
        return client.Post(path, headers, body, "application/json");
    }
    httplib::Result Post(RequestType type, const std::string& body, const std::string& app = kApp) {
        return Post(std::string(VeskRequest::EndpointPath(type)), body, app);
    }

    httplib::Result Get(const std::string& path) {
        httplib::Client client("127.0.0.1", Port());
        return client.Get(path);
    }
    // "http://127.0.0.1:PORT" followed by `path`.
    std::string Url(const std::string& path = "/") const { return _server->Url() + path; }

    std::vector<StoredRequest> Stored() {
        std::string error;
        auto rows = _store->Requests({}, error);
        EXPECT_TRUE(rows) << error;
        return rows ? *rows : std::vector<StoredRequest>{};
    }

private:
    blush::test::TempFolder _folder;
    std::unique_ptr<CollectorStore> _store;
    // Declared after the store: stopped before the database closes.
    std::unique_ptr<CollectorServer> _server;
};

}  // namespace blush::collector::test
