#include "engine/platform/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Printable.h"
#include "engine/core/Trace.h"

// Sections: libcurl handles; checking a URL; one transfer (set-up and result); HttpClient's
// worker (the multi handle on its own thread) and completions; HttpClient.

namespace blush {

namespace {

constexpr const char* kCancelled = "cancelled";
// How often a blocking Perform looks at its cancel flag while the network is quiet.
constexpr int kCancelPollMs = 50;
// The longest a worker sleeps when nothing happens; a new exchange or teardown wakes it sooner.
constexpr int kIdlePollMs = 1000;

// ---- libcurl handles ----------------------------------------------------------------------

void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

// A part of a parsed URL, or empty when it has none.
std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text)
        return {};
    std::string copy(text);
    curl_free(text);
    return copy;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && Lower(a) == Lower(b);
}

// ---- Checking a URL -----------------------------------------------------------------------

// Four dotted decimal numbers (as libcurl writes a numeric address it parsed) with 127 first.
// Anything else, such as "127.-1.0.1" or "127.0.0.1.", is a name for the resolver.
bool IsLoopbackIpv4(std::string_view host) {
    int parts = 0;
    std::size_t start = 0;
    while (start <= host.size()) {
        const std::size_t dot = std::min(host.find('.', start), host.size());
        const std::string_view part = host.substr(start, dot - start);
        int value = -1;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        const bool digits = std::all_of(part.begin(), part.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
        if (part.empty() || part.size() > 3 || !digits || error != std::errc() ||
            end != part.data() + part.size() || value > 255 || (parts == 0 && value != 127)) {
            return false;
        }
        ++parts;
        start = dot + 1;
    }
    return parts == 4;
}

bool IsLoopbackHost(std::string_view host) {
    if (EqualsIgnoringCase(host, "localhost") || IsLoopbackIpv4(host))
        return true;
    if (host.size() < 3 || host.front() != '[' || host.back() != ']')
        return false;
    const std::string inside(host.substr(1, host.size() - 2));
    in6_addr address{};
    return inet_pton(AF_INET6, inside.c_str(), &address) == 1 && IN6_IS_ADDR_LOOPBACK(&address);
}

// A URL parsed by libcurl itself, so that what is checked is what is sent.
struct CheckedUrl {
    UrlHandle handle;
    bool loopback = false;
    std::string problem;  // empty when the URL may be sent
};

CheckedUrl CheckUrl(std::string_view url) {
    CheckedUrl checked;
    if (url.empty()) {
        checked.problem = "the URL is empty";
        return checked;
    }
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f || c == '\\') {
            checked.problem = "the URL has a space, a backslash or a control character";
            return checked;
        }
    }
    EnsureCurl();
    checked.handle.reset(curl_url());
    if (!checked.handle) {
        checked.problem = "out of memory";
        return checked;
    }
    const std::string text(url);
    const CURLUcode parsed =
        curl_url_set(checked.handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME);
    if (parsed != CURLUE_OK) {
        checked.problem = std::string("not a URL (") + curl_url_strerror(parsed) + ")";
        return checked;
    }
    const std::string scheme = Lower(UrlPart(checked.handle.get(), CURLUPART_SCHEME));
    if (scheme != "https" && scheme != "http") {
        checked.problem = "only http and https are sent, not " + scheme;
        return checked;
    }
    const std::string host = UrlPart(checked.handle.get(), CURLUPART_HOST);
    if (host.empty()) {
        checked.problem = "the URL has no host";
        return checked;
    }
    checked.loopback = IsLoopbackHost(host);
    if (scheme == "http" && !checked.loopback) {
        checked.problem =
            "plain http is sent only to a loopback host (localhost, 127.x.x.x, [::1]), not " + host;
    }
    return checked;
}

// The URL as the trace shows it: without user information, query or fragment, which may carry
// secrets.
std::string TraceUrl(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos)
        return std::string(url);
    const std::size_t authorityStart = schemeEnd + 3;
    const std::size_t authorityEnd = std::min(url.find('/', authorityStart), url.size());
    const std::size_t at = url.substr(0, authorityEnd).rfind('@');
    if (at == std::string_view::npos || at < authorityStart)
        return std::string(url);
    return std::string(url.substr(0, authorityStart)) + std::string(url.substr(at + 1));
}

bool IsTokenCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenCharacter);
}

bool IsHeaderValue(std::string_view text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

bool HasHeader(const HttpRequest& request, std::string_view name) {
    return std::any_of(request.headers.begin(), request.headers.end(),
                       [&](const auto& header) { return EqualsIgnoringCase(header.first, name); });
}

long Milliseconds(double seconds) {
    constexpr double kLongest = 1e9;  // about eleven days
    if (!(seconds > 0.0))
        return 1;
    return std::max(1L, static_cast<long>(std::min(std::ceil(seconds * 1000.0), kLongest)));
}

HttpResponse Failed(HttpResult result, std::string error) {
    HttpResponse response;
    response.result = result;
    response.error = std::move(error);
    return response;
}

// ---- One transfer -------------------------------------------------------------------------

// One exchange's libcurl state. The request it was prepared from must outlive it (the body is
// sent from the request's own storage).
struct Transfer {
    EasyHandle easy;
    UrlHandle url;
    HeaderList headers;
    std::string received;
    std::size_t limit = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        easy.reset();  // before the URL and the header list it points to
    }
};

std::size_t OnReceived(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (bytes > transfer.limit - transfer.received.size()) {
        transfer.tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    transfer.received.append(data, bytes);
    return bytes;
}

// Sets up `transfer` for `request`; an empty text, or why the request cannot be sent.
std::string Prepare(Transfer& transfer, const HttpRequest& request) {
    CheckedUrl checked = CheckUrl(request.url);
    if (!checked.problem.empty())
        return checked.problem;
    if (!IsToken(request.method))
        return "the method \"" + request.method + "\" is not an HTTP token";
    for (const auto& [name, value] : request.headers) {
        if (!IsToken(name))
            return "the header name \"" + name + "\" is not an HTTP token";
        if (!IsHeaderValue(value))
            return "the value of the header \"" + name + "\" has a line break or a NUL";
    }

    transfer.url = std::move(checked.handle);
    transfer.limit = request.maxResponseBytes;
    transfer.easy.reset(curl_easy_init());
    if (!transfer.easy)
        return "cannot start a libcurl transfer";

    curl_slist* list = nullptr;
    const auto append = [&](const std::string& line) {
        if (curl_slist* longer = curl_slist_append(list, line.c_str()))
            list = longer;
    };
    for (const auto& [name, value] : request.headers) {
        // "Name;" is libcurl's way to send a header with an empty value ("Name:" would remove it).
        append(value.empty() ? name + ";" : name + ": " + value);
    }
    // libcurl's own defaults, removed unless the caller gave them.
    for (const char* name : {"Accept", "Expect", "Content-Type"}) {
        if (!HasHeader(request, name))
            append(std::string(name) + ":");
    }
    transfer.headers.reset(list);

    CURL* easy = transfer.easy.get();
    curl_easy_setopt(easy, CURLOPT_CURLU, transfer.url.get());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.trustedCertificatesFile.empty()) {
        // Only the named authorities: no certificate folder either (libcurl copies the text).
        curl_easy_setopt(easy, CURLOPT_CAINFO, request.trustedCertificatesFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Tearing down must not wait for a name lookup in progress.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    // A loopback exchange never goes through a proxy: plain http must stay on this machine.
    if (checked.loopback)
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(request.timeoutSeconds));
    curl_easy_setopt(
        easy, CURLOPT_MAXFILESIZE_LARGE,
        static_cast<curl_off_t>(std::min<std::size_t>(request.maxResponseBytes, INT64_MAX)));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnReceived);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);

    const bool sendsBody = !request.body.empty() || request.method == "POST" ||
                           request.method == "PUT" || request.method == "PATCH";
    if (request.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (sendsBody) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }
    if (request.method != "GET" && request.method != "HEAD" && request.method != "POST") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    } else if (request.method == "GET" && sendsBody) {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "GET");
    }
    return {};
}

// What a finished transfer amounts to.
HttpResponse Finish(Transfer& transfer, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    HttpResponse response;
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.result = HttpResult::DataProcessingError;
        response.responseCode = status;
        response.error = "response larger than " + std::to_string(transfer.limit) + " bytes";
        return response;
    }
    if (code == CURLE_WEIRD_SERVER_REPLY || code == CURLE_BAD_CONTENT_ENCODING) {
        response.result = HttpResult::DataProcessingError;
        response.responseCode = status;
        response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
        return response;
    }
    if (code != CURLE_OK) {
        return Failed(HttpResult::ConnectionError,
                      transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code));
    }
    response.responseCode = status;
    response.body = std::move(transfer.received);
    if (status >= 400) {
        response.result = HttpResult::ProtocolError;
        response.error = "HTTP status " + std::to_string(status);
    } else {
        response.result = HttpResult::Success;
    }
    return response;
}

}  // namespace

std::string_view HttpResultName(HttpResult result) {
    switch (result) {
        case HttpResult::InProgress:
            return "InProgress";
        case HttpResult::Success:
            return "Success";
        case HttpResult::ConnectionError:
            return "ConnectionError";
        case HttpResult::ProtocolError:
            return "ProtocolError";
        case HttpResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "InProgress";
}

bool HttpUrlAllowed(std::string_view url, std::string& problem) {
    CheckedUrl checked = CheckUrl(url);
    problem = std::move(checked.problem);
    return problem.empty();
}

// ---- The worker and the completions -------------------------------------------------------

// Main-thread state that posted completions reach. It outlives the client when completions are
// still queued; once the client is gone (`detached`) they do nothing.
struct HttpCompletions {
    Logger& log;
    Trace& trace;
    bool detached = false;
    std::unordered_map<std::uint64_t, std::shared_ptr<HttpExchange>> inFlight;

    HttpCompletions(Logger& logger, Trace& tracer) : log(logger), trace(tracer) {}
};

struct HttpClient::Worker {
    struct Job {
        std::uint64_t id;
        std::shared_ptr<const HttpExchange> exchange;
    };
    struct Active {
        std::uint64_t id;
        std::shared_ptr<const HttpExchange> exchange;  // keeps the request (and its body) alive
        std::unique_ptr<Transfer> transfer;
    };

    explicit Worker(MainThreadQueue& messages, std::shared_ptr<HttpCompletions> done)
        : queue(messages), completions(std::move(done)) {}

    // Set at construction, then only read (from both threads).
    MainThreadQueue& queue;
    std::shared_ptr<HttpCompletions> completions;
    // Main thread.
    std::uint64_t nextId = 1;
    std::thread thread;
    // Created before the thread starts; the worker drives it, the main thread only wakes it.
    MultiHandle multi;
    // Shared with the worker thread, under `mutex`.
    std::mutex mutex;
    std::vector<Job> incoming;
    bool stopping = false;
    // Exchanges whose result is not posted yet, for AwaitCompletions.
    std::mutex postedMutex;
    std::condition_variable posted;
    std::size_t unposted = 0;

    // Posts the completion of exchange `id` (any thread).
    void Complete(std::uint64_t id, HttpResponse response) {
        const auto countPosted = [this] {
            {
                std::lock_guard lock(postedMutex);
                if (unposted > 0) --unposted;
            }
            posted.notify_all();
        };
        PostCompletion(id, std::move(response));
        countPosted();
    }

    void PostCompletion(std::uint64_t id, HttpResponse response) {
        queue.Post([done = completions, id, response = std::move(response)]() mutable {
            if (done->detached)
                return;
            const auto found = done->inFlight.find(id);
            if (found == done->inFlight.end())
                return;
            const std::shared_ptr<HttpExchange> exchange = std::move(found->second);
            done->inFlight.erase(found);
            exchange->_shared->response = std::move(response);
            const HttpRequest& request = exchange->_shared->request;
            const HttpResponse& result = exchange->_shared->response;
            const std::string url = TraceUrl(request.url);
            if (result.result != HttpResult::Success) {
                done->log.Warning("HTTP " + request.method + " " + url + ": " +
                                  std::string(HttpResultName(result.result)) + " (" + PrintableText(result.error) +
                                  ")");
            }
            done->trace.Http(url, result.responseCode, result.body.size(), request.tryCount);
        });
    }

    // The worker thread: drives every transfer on one multi handle until teardown.
    void Run() {
        std::unordered_map<CURL*, Active> active;
        for (;;) {
            std::vector<Job> jobs;
            {
                std::lock_guard lock(mutex);
                if (stopping)
                    break;
                jobs.swap(incoming);
            }
            for (Job& job : jobs) {
                auto transfer = std::make_unique<Transfer>();
                std::string problem = Prepare(*transfer, job.exchange->_shared->request);
                if (problem.empty() &&
                    curl_multi_add_handle(multi.get(), transfer->easy.get()) != CURLM_OK) {
                    problem = "cannot start a libcurl transfer";
                }
                if (!problem.empty()) {
                    Complete(job.id, Failed(HttpResult::ConnectionError, std::move(problem)));
                    continue;
                }
                CURL* easy = transfer->easy.get();
                active.emplace(easy, Active{job.id, std::move(job.exchange), std::move(transfer)});
            }
            int running = 0;
            const CURLMcode performed = curl_multi_perform(multi.get(), &running);
            if (performed != CURLM_OK) {
                for (auto& [easy, transfer] : active) {
                    curl_multi_remove_handle(multi.get(), easy);
                    Complete(transfer.id,
                             Failed(HttpResult::ConnectionError, curl_multi_strerror(performed)));
                }
                active.clear();
            }
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                CURL* easy = message->easy_handle;
                const CURLcode code = message->data.result;
                const auto found = active.find(easy);
                if (found == active.end())
                    continue;
                HttpResponse response = Finish(*found->second.transfer, code);
                curl_multi_remove_handle(multi.get(), easy);
                Complete(found->second.id, std::move(response));
                active.erase(found);
            }
            curl_multi_poll(multi.get(), nullptr, 0, kIdlePollMs, nullptr);
        }
        // Teardown: the client fills what was in flight; nothing more is posted.
        for (auto& [easy, transfer] : active)
            curl_multi_remove_handle(multi.get(), easy);
    }
};

// ---- HttpClient ---------------------------------------------------------------------------

HttpClient::HttpClient(MainThreadQueue& queue, Logger& log, Trace& trace)
    : _worker(std::make_unique<Worker>(queue, std::make_shared<HttpCompletions>(log, trace))),
      _queue(queue),
      _log(log),
      _trace(trace) {}

HttpClient::~HttpClient() {
    if (_worker->thread.joinable()) {
        {
            std::lock_guard lock(_worker->mutex);
            _worker->stopping = true;
        }
        curl_multi_wakeup(_worker->multi.get());
        _worker->thread.join();
    }
    HttpCompletions& completions = *_worker->completions;
    completions.detached = true;
    for (auto& [id, exchange] : completions.inFlight) {
        exchange->_shared->response = Failed(HttpResult::ConnectionError, kCancelled);
    }
    completions.inFlight.clear();
}

std::shared_ptr<HttpExchange> HttpClient::Send(HttpRequest request) {
    auto exchange = std::make_shared<HttpExchange>(std::move(request));
    Worker& worker = *_worker;
    const std::uint64_t id = worker.nextId++;
    worker.completions->inFlight.emplace(id, exchange);
    {
        std::lock_guard lock(worker.postedMutex);
        ++worker.unposted;
    }

    std::string problem;
    if (!HttpUrlAllowed(exchange->_shared->request.url, problem)) {
        worker.Complete(id, Failed(HttpResult::ConnectionError, std::move(problem)));
        return exchange;
    }
    if (!worker.thread.joinable()) {
        if (!worker.multi)
            worker.multi.reset(curl_multi_init());
        if (worker.multi) {
            try {
                worker.thread = std::thread([&worker] { worker.Run(); });
            } catch (const std::system_error&) {
            }
        }
        if (!worker.thread.joinable()) {
            worker.Complete(id,
                            Failed(HttpResult::ConnectionError, "cannot start the HTTP thread"));
            return exchange;
        }
    }
    {
        std::lock_guard lock(worker.mutex);
        worker.incoming.push_back({id, exchange});
    }
    curl_multi_wakeup(worker.multi.get());
    return exchange;
}

bool HttpClient::AwaitCompletions(double seconds) {
    Worker& worker = *_worker;
    std::unique_lock lock(worker.postedMutex);
    return worker.posted.wait_for(lock, std::chrono::duration<double>(seconds), [&worker] { return worker.unposted == 0; });
}

std::size_t HttpClient::InFlight() const {
    return _worker->completions->inFlight.size();
}

HttpResponse HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>* cancelled) {
    const auto isCancelled = [cancelled] {
        return cancelled && cancelled->load(std::memory_order_relaxed);
    };
    Transfer transfer;
    if (std::string problem = Prepare(transfer, request); !problem.empty()) {
        return Failed(HttpResult::ConnectionError, std::move(problem));
    }
    if (isCancelled())
        return Failed(HttpResult::ConnectionError, kCancelled);
    const MultiHandle multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), transfer.easy.get()) != CURLM_OK) {
        return Failed(HttpResult::ConnectionError, "cannot start a libcurl transfer");
    }
    // Detaches the transfer before either handle goes, however the loop ends.
    struct Attached {
        CURLM* multi;
        CURL* easy;
        ~Attached() { curl_multi_remove_handle(multi, easy); }
    } attached{multi.get(), transfer.easy.get()};

    for (;;) {
        if (isCancelled())
            return Failed(HttpResult::ConnectionError, kCancelled);
        int running = 0;
        const CURLMcode performed = curl_multi_perform(multi.get(), &running);
        if (performed != CURLM_OK)
            return Failed(HttpResult::ConnectionError, curl_multi_strerror(performed));
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
            if (message->msg == CURLMSG_DONE)
                return Finish(transfer, message->data.result);
        }
        curl_multi_poll(multi.get(), nullptr, 0, cancelled ? kCancelPollMs : kIdlePollMs, nullptr);
    }
}

}  // namespace blush
