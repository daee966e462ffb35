#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/collector/CollectorStore.h"
#include "tests/app/collector/CollectorTestSupport.h"
#include "tests/app/collector/StoreBackends.h"

namespace blush::collector::test {
namespace {

CollectedRequest Request(std::string endpoint, std::string body, std::string app = kApp,
                         std::int64_t receivedMs = 1000) {
    CollectedRequest request;
    request.endpoint = std::move(endpoint);
    request.appId = std::move(app);
    request.headers = R"({"x-app-id":"test-app"})";
    request.body = std::move(body);
    request.receivedMs = receivedMs;
    request.answer = "{}";
    return request;
}

class CollectorStoreOn : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { BLUSH_REQUIRE_STORE(_fresh); }

    const std::string& Location() const { return _fresh.location; }
    const FreshStore& Fresh() const { return _fresh; }

    std::unique_ptr<CollectorStore> Open() {
        std::string error;
        auto store = CollectorStore::Open(Location(), error);
        EXPECT_TRUE(store) << error;
        return store;
    }

    static std::vector<StoredRequest> Rows(const CollectorStore& store, std::string_view app = {}) {
        std::string error;
        auto rows = store.Requests(app, error);
        EXPECT_TRUE(rows) << error;
        return rows ? *rows : std::vector<StoredRequest>{};
    }

private:
    FreshStore _fresh{GetParam()};
};

TEST_P(CollectorStoreOn, AResendInALaterRunCountsOnTheFirstCopy) {
    std::string error;
    CollectedRequest request = Request("init", ToJson(WithHead(InitData{}, "")));
    request.answer = R"({"user_id":"first"})";
    {
        const auto store = Open();
        ASSERT_TRUE(store);
        const auto added = store->Add(request, error);
        ASSERT_TRUE(added) << error;
        EXPECT_FALSE(added->resend);
        EXPECT_EQ(added->answer, request.answer);
    }
    const auto store = Open();
    ASSERT_TRUE(store);
    request.receivedMs = 5000;
    request.answer = R"({"user_id":"second"})";
    const auto again = store->Add(request, error);
    ASSERT_TRUE(again) << error;
    EXPECT_TRUE(again->resend);
    EXPECT_EQ(again->answer, R"({"user_id":"first"})");
    // An earlier arrival of the same body (a late retry) leaves the latest one.
    request.receivedMs = 3000;
    ASSERT_TRUE(store->Add(request, error)) << error;
    // The same body on another endpoint is another request.
    request.endpoint = "open";
    EXPECT_FALSE(store->Add(request, error)->resend);

    const auto rows = Rows(*store);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].resends, 2);
    EXPECT_EQ(rows[0].request.receivedMs, 1000);
    EXPECT_EQ(rows[0].lastReceivedMs, 5000);
    EXPECT_EQ(rows[0].request.answer, R"({"user_id":"first"})");
    EXPECT_EQ(rows[1].resends, 0);
    EXPECT_EQ(rows[1].request.endpoint, "open");
}

TEST_P(CollectorStoreOn, ReadsBackEveryFieldAndTellsAnEmptyTextFromNone) {
    CollectedRequest full = Request("monitoring", R"({"quote":"\"ünïcødé\" 🎨","n":1})");
    full.headers = R"({"content-type":"application/json","x-app-id":"test-app"})";
    full.receivedMs = 1767225600123;
    BodyFields& f = full.fields;
    f.userId = "0b9e6c0e-2f1a-4c4e-9d7a-1c2b3d4e5f60";
    f.sessionId = std::numeric_limits<std::int64_t>::max();
    f.type = "";
    f.level = -3;
    f.levelTryCount = 0;
    f.levelDuration = 0.1;
    f.duration = 1e-300;
    f.fps = 12.345678901234567;
    f.logString = "line one\nline \"two\"\t✓";
    f.customData = R"({"score": "87"})";
    f.revenue = 2.98;
    f.currency = "EUR";
    CollectedRequest bare = Request("open", "{}");

    std::string error;
    const auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Add(full, error)) << error;
    ASSERT_TRUE(store->Add(bare, error)) << error;
    const auto rows = Rows(*store);
    ASSERT_EQ(rows.size(), 2u);
    const CollectedRequest& read = rows[0].request;
    EXPECT_EQ(read.endpoint, full.endpoint);
    EXPECT_EQ(read.appId, full.appId);
    EXPECT_EQ(read.headers, full.headers);
    EXPECT_EQ(read.body, full.body);
    EXPECT_EQ(read.receivedMs, full.receivedMs);
    EXPECT_EQ(rows[0].lastReceivedMs, full.receivedMs);
    EXPECT_EQ(read.answer, full.answer);
    EXPECT_EQ(read.fields.userId, f.userId);
    EXPECT_EQ(read.fields.sessionId, f.sessionId);
    EXPECT_EQ(read.fields.type, std::optional<std::string>(""));
    EXPECT_EQ(read.fields.level, f.level);
    EXPECT_EQ(read.fields.levelTryCount, f.levelTryCount);
    EXPECT_EQ(read.fields.levelDuration, f.levelDuration);  // exact: no digits lost
    EXPECT_EQ(read.fields.duration, f.duration);
    EXPECT_EQ(read.fields.fps, f.fps);
    EXPECT_EQ(read.fields.logString, f.logString);
    EXPECT_EQ(read.fields.customData, f.customData);
    EXPECT_EQ(read.fields.revenue, f.revenue);
    EXPECT_EQ(read.fields.currency, f.currency);

    const BodyFields& none = rows[1].request.fields;
    EXPECT_EQ(none.userId, "");
    EXPECT_FALSE(none.sessionId || none.type || none.level || none.levelTryCount ||
                 none.levelDuration || none.duration || none.fps || none.logString ||
                 none.customData || none.revenue || none.currency);
}

TEST_P(CollectorStoreOn, KeepsATextWithANulCharacter) {
    // A body's "\u0000" decodes to NUL in its fields; the body keeps it escaped.
    CollectedRequest request = Request("monitoring", R"({"log_data":"a\u0000b"})");
    request.fields.logString = std::string("a\0b", 3);
    std::string error;
    const auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Add(request, error)) << error;
    const auto rows = Rows(*store);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].request.body, request.body);
    // PostgreSQL's texts hold no NUL: it is kept as U+FFFD there.
    EXPECT_EQ(rows[0].request.fields.logString,
              GetParam() == Backend::Sqlite ? std::string("a\0b", 3) : "a\xEF\xBF\xBD" "b");
}

TEST_P(CollectorStoreOn, GivesTheRequestsOfOneAppAndTheNewestFirst) {
    std::string error;
    const auto store = Open();
    ASSERT_TRUE(store);
    for (int i = 0; i < 5; ++i) {
        const std::string app = i % 2 == 0 ? kApp : "other-app";
        ASSERT_TRUE(store->Add(Request("event", "{\"n\":" + std::to_string(i) + "}", app), error))
            << error;
    }
    const auto bodies = [](const std::vector<StoredRequest>& rows) {
        std::string joined;
        for (const StoredRequest& row : rows)
            joined += row.request.body;
        return joined;
    };
    EXPECT_EQ(bodies(Rows(*store, kApp)), R"({"n":0}{"n":2}{"n":4})");
    EXPECT_EQ(Rows(*store).size(), 5u);
    EXPECT_TRUE(Rows(*store, "no-such-app").empty());

    struct Case {
        std::string app;
        std::size_t count;
        std::string bodies;
    };
    for (const Case& c : {Case{"", 2, R"({"n":4}{"n":3})"}, Case{kApp, 2, R"({"n":4}{"n":2})"},
                          Case{"other-app", 100, R"({"n":3}{"n":1})"}, Case{"", 0, ""},
                          Case{"", std::numeric_limits<std::size_t>::max(),
                               R"({"n":4}{"n":3}{"n":2}{"n":1}{"n":0})"}}) {
        SCOPED_TRACE(c.app + " " + std::to_string(c.count));
        const auto newest = store->Newest(c.app, c.count, error);
        ASSERT_TRUE(newest) << error;
        EXPECT_EQ(bodies(*newest), c.bodies);
    }
}

TEST_P(CollectorStoreOn, CollectorsSharingTheStoreKeepEachBodyOnce) {
    // Two collectors on one store, each taking the same retried bodies on several threads.
    const auto first = Open();
    const auto second = Open();
    ASSERT_TRUE(first && second);
    constexpr int kThreads = 4;
    constexpr int kBodies = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        CollectorStore& store = t % 2 == 0 ? *first : *second;
        threads.emplace_back([&store, t] {
            for (int b = 0; b < kBodies; ++b) {
                std::string error;
                const auto request = Request("event", "{\"n\":" + std::to_string(b) + "}", kApp,
                                             1000 + t);
                EXPECT_TRUE(store.Add(request, error)) << error;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const auto rows = Rows(*first);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kBodies));
    for (const StoredRequest& row : rows) {
        EXPECT_EQ(row.resends, kThreads - 1) << row.request.body;
        EXPECT_EQ(row.lastReceivedMs, 1000 + kThreads - 1) << row.request.body;
    }
}

TEST_P(CollectorStoreOn, ReadingNeitherCreatesNorWrites) {
    std::string error;
    EXPECT_FALSE(CollectorStore::OpenForReading(Location(), error));
    EXPECT_NE(error.find(GetParam() == Backend::Sqlite ? "there is no database"
                                                       : "holds no collected requests"),
              std::string::npos)
        << error;
    // Still nothing there to read: the refused reading made nothing.
    EXPECT_FALSE(CollectorStore::OpenForReading(Location(), error));

    ASSERT_TRUE(Open());
    const auto reader = CollectorStore::OpenForReading(Location(), error);
    ASSERT_TRUE(reader) << error;
    EXPECT_FALSE(reader->Add(Request("event", "{}"), error));
    EXPECT_EQ(error, "the database was opened for reading only");
    EXPECT_TRUE(Rows(*reader).empty());
}

// Changes the schema version the store's location records.
void SetSchemaVersion(const FreshStore& fresh, int version) {
    const std::string v = std::to_string(version);
    if (fresh.backend() == Backend::Sqlite) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(fresh.location.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, ("PRAGMA user_version=" + v).c_str(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        return;
    }
    const std::string database = fresh.location.substr(fresh.location.rfind('/') + 1);
    std::string error;
    EXPECT_TRUE(fresh.Server()->Execute(database, "UPDATE vesk_collector_schema SET version = " + v,
                                        error))
        << error;
}

TEST_P(CollectorStoreOn, RefusesAStoreOfAnotherSchemaVersion) {
    ASSERT_TRUE(Open());
    SetSchemaVersion(Fresh(), 2);
    for (const bool writing : {true, false}) {
        std::string error;
        const auto store = writing ? CollectorStore::Open(Location(), error)
                                   : CollectorStore::OpenForReading(Location(), error);
        EXPECT_FALSE(store);
        EXPECT_NE(error.find("schema version 2, this collector reads 1"), std::string::npos)
            << error;
    }
}

INSTANTIATE_TEST_SUITE_P(CollectorStore, CollectorStoreOn,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

// What only the shared store does.
class PostgresCollectorStoreTest : public ::testing::Test {
protected:
    void SetUp() override { BLUSH_REQUIRE_STORE(_fresh); }
    FreshStore _fresh{Backend::Postgres};
};

TEST_F(PostgresCollectorStoreTest, OpensABrokenConnectionAgain) {
    std::string error;
    const auto store = CollectorStore::Open(_fresh.location, error);
    ASSERT_TRUE(store) << error;
    ASSERT_TRUE(store->Add(Request("event", R"({"n":1})"), error)) << error;
    ASSERT_TRUE(_fresh.Server()->Restart());
    // The first call after the restart finds the connection broken, opens it again and succeeds.
    const auto added = store->Add(Request("event", R"({"n":2})"), error);
    ASSERT_TRUE(added) << error;
    EXPECT_FALSE(added->resend);
    const auto rows = store->Requests({}, error);
    ASSERT_TRUE(rows) << error;
    EXPECT_EQ(rows->size(), 2u);
}

TEST_F(PostgresCollectorStoreTest, NamesTheDatabaseWithoutItsPassword) {
    const std::string database = _fresh.location.substr(_fresh.location.rfind('/') + 1);
    std::string url = _fresh.location;
    url.replace(url.find(PostgresTestServer::kPassword), std::string(PostgresTestServer::kPassword).size(),
                "wrong-secret");
    std::string error;
    EXPECT_FALSE(CollectorStore::Open(url, error));
    EXPECT_NE(error.find("password authentication failed"), std::string::npos) << error;
    EXPECT_NE(error.find("postgresql://blush:***@127.0.0.1:"), std::string::npos) << error;
    EXPECT_EQ(error.find("wrong-secret"), std::string::npos) << error;

    // A database in another encoding would refuse some of the SDK's texts.
    ASSERT_TRUE(_fresh.Server()->Execute(
        "postgres", "CREATE DATABASE latin_store ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C' "
                    "TEMPLATE template0",
        error))
        << error;
    EXPECT_FALSE(CollectorStore::Open(_fresh.Server()->Url("latin_store"), error));
    EXPECT_NE(error.find("the database's encoding is LATIN1"), std::string::npos) << error;
}

TEST(CollectorStoreLocation, TellsTheStoresApartAndHidesPasswords) {
    struct Case {
        std::string location;
        bool postgres;
        std::string shown;
    };
    for (const Case& c : {
             Case{"vesk-collector.db", false, "vesk-collector.db"},
             Case{"/tmp/a:b@c.db", false, "/tmp/a:b@c.db"},
             Case{"postgresql://team@db.local/vesk", true, "postgresql://team@db.local/vesk"},
             Case{"postgres://team:s3cret@db.local:5433/vesk", true,
                  "postgres://team:***@db.local:5433/vesk"},
             Case{"postgresql://team:p%40ss@[::1]/vesk?sslmode=require&password=x&x=1", true,
                  "postgresql://team:***@[::1]/vesk?sslmode=require&password=***&x=1"},
             Case{"postgresql:///vesk?host=/run/pg&password=top", true,
                  "postgresql:///vesk?host=/run/pg&password=***"},
         }) {
        EXPECT_EQ(CollectorStore::IsPostgresLocation(c.location), c.postgres) << c.location;
        EXPECT_EQ(CollectorStore::Shown(c.location), c.shown);
    }
}

}  // namespace
}  // namespace blush::collector::test
