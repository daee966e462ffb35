// The HTTP client over TLS, against loopback servers whose certificates the test makes: a
// certificate is taken only when it chains to a trusted authority and names the host asked for;
// a request's trusted-certificates file trusts exactly what it holds, and never turns
// verification off. Send and the blocking Perform decide the same.
#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/engine/platform/HttpTestSupport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Recorder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestCertificate.h"

namespace blush {
namespace {

using test::LoopbackServer;
using test::StepUntilDone;
using test::TestCertificate;

class HttpClientTlsTest : public testing::Test {
protected:
    HttpClientTlsTest() {
        TestCertificate::WritePem(File("ours.pem"), {&ours});
        TestCertificate::WritePem(File("misnamed.pem"), {&misnamed});
        TestCertificate::WritePem(File("both.pem"), {&misnamed, &ours});
        std::ofstream(File("garbage.pem")) << "-----BEGIN CERTIFICATE-----\nnot base64\n";
    }

    std::string File(const std::string& name) const { return (folder.Path() / name).string(); }

    test::TempFolder folder;
    // Valid for 127.0.0.1, served on it.
    TestCertificate ours{"Blush loopback", "IP:127.0.0.1"};
    // Valid for other names only, but served on 127.0.0.1 too.
    TestCertificate misnamed{"Blush elsewhere", "DNS:blush.invalid,IP:127.0.0.2"};
    LoopbackServer server{ours.Certificate(), ours.Key()};
    LoopbackServer misnamedServer{misnamed.Certificate(), misnamed.Key()};
    Engine engine{test::QuietOptions()};
};

TEST_F(HttpClientTlsTest, ACertificateIsTakenOnlyWhenTrustedAndNamingTheHost) {
    struct Case {
        const char* what;
        const LoopbackServer* target;
        std::string trusted;  // the request's trustedCertificatesFile
        std::string error;    // empty: Success; else a part of the TLS error
    };
    const std::vector<Case> cases = {
        {"self-signed, the system's authorities", &server, "", "certificate problem"},
        {"named as trusted", &server, File("ours.pem"), ""},
        {"in a bundle with another", &server, File("both.pem"), ""},
        {"another certificate trusted", &server, File("misnamed.pem"), "certificate problem"},
        {"trusted, for other names", &misnamedServer, File("misnamed.pem"), "host name"},
        {"trusted file missing", &server, File("absent.pem"), "certificate file"},
        {"trusted file unreadable", &server, File("garbage.pem"), "certificate file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpRequest request;
        request.url = c.target->Url("/tls?k=1");
        request.body = "over tls";
        request.trustedCertificatesFile = c.trusted;
        const std::size_t before = c.target->RequestCount();

        const auto exchange = engine.Http().Send(request);
        ASSERT_TRUE(StepUntilDone(engine, *exchange));
        const HttpResponse performed = HttpClient::Perform(request);
        for (const HttpResponse* response : {&exchange->Response(), &performed}) {
            if (c.error.empty()) {
                EXPECT_EQ(response->result, HttpResult::Success)
                    << HttpResultName(response->result) << ": " << response->error;
                EXPECT_EQ(response->responseCode, 200);
            } else {
                EXPECT_EQ(response->result, HttpResult::ConnectionError)
                    << HttpResultName(response->result);
                EXPECT_NE(response->error.find(c.error), std::string::npos) << response->error;
                EXPECT_EQ(response->responseCode, 0);
            }
        }
        // A refused handshake sends nothing over it.
        const auto requests = c.target->Requests();
        ASSERT_EQ(requests.size(), before + (c.error.empty() ? 2 : 0));
        if (c.error.empty()) {
            EXPECT_EQ(requests.back().path, "/tls");
            EXPECT_EQ(requests.back().body, "over tls");
        }
    }
}

}  // namespace
}  // namespace blush
