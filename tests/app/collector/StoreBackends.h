#pragma once

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/collector/PostgresTestServer.h"
#include "tests/support/TempFolder.h"

namespace blush::collector::test {

// The two kinds of store the collector writes to; tests of the store run on both.
enum class Backend { Sqlite, Postgres };

inline void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::Sqlite ? "Sqlite" : "Postgres");
}

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// A new, empty store location for one test: a file in a fresh folder, or a new database on the
// test program's PostgreSQL server. When no server can run here, `location` stays empty and
// `why` says why; the test then skips, unless BLUSH_REQUIRE_POSTGRES is set (CI sets it where it
// installed a server), when it fails.
class FreshStore {
public:
    explicit FreshStore(Backend backend) : _backend(backend) {
        if (backend == Backend::Sqlite) {
            location = (_folder.Path() / "store.db").string();
            return;
        }
        PostgresTestServer* server = PostgresTestServer::Shared(why);
        if (server == nullptr)
            return;
        if (auto url = server->NewDatabase(why))
            location = *url;
    }

    // Whether the test must stop here: GTEST_SKIP or a failure, with the reason.
    static bool Required() {
        const char* required = std::getenv("BLUSH_REQUIRE_POSTGRES");
        return required != nullptr && *required != '\0' && std::string(required) != "0";
    }

    Backend backend() const { return _backend; }
    PostgresTestServer* Server() const {
        std::string ignored;
        return _backend == Backend::Postgres ? PostgresTestServer::Shared(ignored) : nullptr;
    }

    std::string location;
    std::string why;

private:
    Backend _backend;
    blush::test::TempFolder _folder;
};

// In a test body or SetUp: stops the test when the store could not be made.
#define BLUSH_REQUIRE_STORE(fresh)                                                   \
    do {                                                                             \
        if ((fresh).location.empty()) {                                              \
            if (::blush::collector::test::FreshStore::Required())                    \
                FAIL() << "no PostgreSQL server for the test: " << (fresh).why;      \
            GTEST_SKIP() << "no PostgreSQL server for the test: " << (fresh).why;    \
        }                                                                            \
    } while (false)

}  // namespace blush::collector::test
