#pragma once

#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace blush::collector::test {

// A PostgreSQL server of the test program's own: a cluster made by initdb in a temporary folder
// (as the postgres user when the tests run as root, since the server refuses to run as root),
// listening on a free loopback port with password logins, stopped and removed at the end.
class PostgresTestServer {
public:
    static constexpr const char* kUser = "blush";
    static constexpr const char* kPassword = "test-only-5f2c";

    // The server of this program, started at the first call; none, with the reason in `why`,
    // when this machine cannot run one.
    static PostgresTestServer* Shared(std::string& why) {
        static std::string reason;
        static const std::unique_ptr<PostgresTestServer> server = Start(reason);
        why = reason;
        return server.get();
    }

    ~PostgresTestServer() {
        RunAsOwner({Program("pg_ctl"), "-D", Data().string(), "-m", "immediate", "-w", "stop"});
    }
    PostgresTestServer(const PostgresTestServer&) = delete;
    PostgresTestServer& operator=(const PostgresTestServer&) = delete;

    // The URL of `database`, with the password in it.
    std::string Url(const std::string& database) const {
        return std::string("postgresql://") + kUser + ":" + kPassword + "@127.0.0.1:" + std::to_string(_port) + "/" +
               database;
    }

    // A new empty database; its URL, or none with the reason in `error`.
    std::optional<std::string> NewDatabase(std::string& error) {
        const std::string name = "store_" + std::to_string(++_databases);
        if (!Execute("postgres", "CREATE DATABASE " + name + " ENCODING 'UTF8' TEMPLATE template0",
                     error))
            return std::nullopt;
        return Url(name);
    }

    // Runs `sql` on `database` as the cluster's superuser; false with the reason in `error`.
    bool Execute(const std::string& database, const std::string& sql, std::string& error) const {
        PGconn* connection = PQconnectdb(Url(database).c_str());
        bool ok = PQstatus(connection) == CONNECTION_OK;
        if (ok) {
            PGresult* result = PQexec(connection, sql.c_str());
            ok = PQresultStatus(result) == PGRES_COMMAND_OK ||
                 PQresultStatus(result) == PGRES_TUPLES_OK;
            PQclear(result);
        }
        if (!ok)
            error = PQerrorMessage(connection);
        PQfinish(connection);
        return ok;
    }

    // Stops the server and starts it again on the same port (the store's connection breaks).
    bool Restart() {
        return RunAsOwner({Program("pg_ctl"), "-D", Data().string(), "-m", "immediate", "-w",
                           "restart"}) == 0;
    }

private:
    PostgresTestServer() = default;

    static std::unique_ptr<PostgresTestServer> Start(std::string& why) {
        std::unique_ptr<PostgresTestServer> server(new PostgresTestServer());
        server->_bin = ServerPrograms();
        if (server->_bin.empty()) {
            why = "PostgreSQL's server programs are not installed (scripts/setup installs the "
                  "postgresql package)";
            return nullptr;
        }
        if (::geteuid() == 0) {
            const passwd* owner = ::getpwnam("postgres");
            if (owner == nullptr) {
                why = "the tests run as root and there is no postgres user to run the server as";
                return nullptr;
            }
            server->_asPostgres = true;
            std::filesystem::permissions(server->_folder.Path(), std::filesystem::perms::all);
            if (::chown(server->_folder.Path().c_str(), owner->pw_uid, owner->pw_gid) != 0) {
                why = "cannot hand the test folder to the postgres user";
                return nullptr;
            }
        }
        const std::filesystem::path passwordFile = server->_folder.Path() / "password";
        std::ofstream(passwordFile) << kPassword << '\n';
        std::filesystem::permissions(passwordFile, std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write |
                                                       std::filesystem::perms::others_read);
        if (server->RunAsOwner({server->Program("initdb"), "-D", server->Data().string(), "-U",
                                kUser, "--pwfile", passwordFile.string(), "--auth-local=trust",
                                "--auth-host=scram-sha-256", "-E", "UTF8", "--locale=C.UTF-8",
                                "--no-sync"}) != 0) {
            why = "initdb failed: " + blush::test::ReadText(server->Log());
            return nullptr;
        }
        // A port is free when this program could bind it a moment ago; another program may take
        // it in between, so a failed start tries the next free one.
        for (int attempt = 0; attempt < 3; ++attempt) {
            server->_port = FreePort();
            const std::string options = "-p " + std::to_string(server->_port) + " -k " +
                                        server->_folder.Path().string() +
                                        " -c listen_addresses=127.0.0.1 -c fsync=off";
            if (server->RunAsOwner({server->Program("pg_ctl"), "-D", server->Data().string(), "-o",
                                    options, "-w", "-t", "30", "-l",
                                    (server->_folder.Path() / "server.log").string(),
                                    "start"}) == 0)
                return server;
        }
        why = "the server did not start: " + blush::test::ReadText(server->_folder.Path() / "server.log");
        return nullptr;
    }

    // The folder of initdb and pg_ctl, the newest version installed; empty when there is none.
    static std::filesystem::path ServerPrograms() {
        std::vector<std::filesystem::path> found;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
            if (std::filesystem::exists(entry.path() / "bin" / "initdb", ignored))
                found.push_back(entry.path() / "bin");
        }
        if (found.empty())
            return {};
        return *std::max_element(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return std::stoi(a.parent_path().filename().string()) <
                   std::stoi(b.parent_path().filename().string());
        });
    }

    static int FreePort() {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        int port = 0;
        if (::bind(socket, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
        ::close(socket);
        return port;
    }

    std::string Program(const char* name) const { return (_bin / name).string(); }
    std::filesystem::path Data() const { return _folder.Path() / "data"; }
    std::filesystem::path Log() const { return _folder.Path() / "commands.log"; }

    int RunAsOwner(std::vector<std::string> words) const {
        if (_asPostgres)
            words.insert(words.begin(), {"runuser", "-u", "postgres", "--"});
        return blush::test::RunProgram(words, Log());
    }

    blush::test::TempFolder _folder;
    std::filesystem::path _bin;
    bool _asPostgres = false;
    int _port = 0;
    int _databases = 0;
};

}  // namespace blush::collector::test
