#include <httplib.h>

#include <cstdlib>
#include <string>

#include "app/collector/CollectorConfig.h"
#include "app/collector/CollectorServer.h"
#include "app/collector/CollectorStore.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"

namespace blush::fuzz {

namespace {

// The collector's own configuration file, read once.
const collector::CollectorConfig& Config() {
    static const collector::CollectorConfig config = [] {
        std::string error;
        auto loaded = collector::CollectorConfig::Load(
            std::filesystem::path(BLUSH_SOURCE_DIR) / "assets" / "collector" / "collector.json", error);
        if (!loaded) std::abort();
        return *loaded;
    }();
    return config;
}

// The next line of `text` from `at` (without its "\r\n" or "\n"); `at` moves past it.
std::string_view NextLine(std::string_view text, std::size_t& at) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end < text.size() ? end + 1 : end;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// "METHOD TARGET", header lines, an empty line, the body.
httplib::Request ReadRequest(std::string_view text) {
    httplib::Request request;
    std::size_t at = 0;
    const std::string_view first = NextLine(text, at);
    const std::size_t space = first.find(' ');
    request.method = std::string(first.substr(0, space));
    const std::string_view target = space == std::string_view::npos ? std::string_view() : first.substr(space + 1);
    const std::size_t query = target.find('?');
    request.path = std::string(target.substr(0, query));
    if (query != std::string_view::npos) {
        httplib::detail::parse_query_text(std::string(target.substr(query + 1)), request.params);
    }
    while (at < text.size()) {
        const std::string_view line = NextLine(text, at);
        if (line.empty()) break;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        request.headers.emplace(std::string(line.substr(0, colon)), std::string(value));
    }
    request.body = std::string(text.substr(at));
    return request;
}

void Get(collector::CollectorServer& server, std::string path) {
    httplib::Request request;
    request.method = "GET";
    request.path = std::move(path);
    httplib::Response response;
    server.Handle(request, response);
}

}  // namespace

int FuzzCollector(const std::uint8_t* data, std::size_t size) {
    std::string error;
    collector::CollectorConfig::Parse(AsText(data, size), error);

    const httplib::Request request = ReadRequest(AsText(data, size));
    const TemporaryFolder folder;
    const std::unique_ptr<collector::CollectorStore> store =
        collector::CollectorStore::Open((folder.Path() / "collector.db").string(), error);
    if (!store) std::abort();
    collector::CollectorServer server(*store, Config(), collector::ServerOptions{});
    httplib::Response response;
    server.Handle(request, response);
    // An accepted request is kept byte for byte.
    if (response.status == 200 && collector::CollectorServer::EndpointAt(request.path)) {
        const auto stored = store->Requests("", error);
        if (!stored || stored->size() != 1 || stored->front().request.body != request.body) std::abort();
    }
    Get(server, "/api/report.json");
    Get(server, "/api/activity.json");
    return 0;
}

}  // namespace blush::fuzz

#ifdef BLUSH_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return blush::fuzz::FuzzCollector(data, size);
}
#endif
