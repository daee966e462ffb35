#include "sdk/analytics/bridge/DesktopVeskController.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Printable.h"
#include "engine/math/Hash.h"
#include "engine/math/Uuid.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "sdk/analytics/bridge/HttpVeskPostTransport.h"
#include "sdk/analytics/bridge/NativeBridgeError.h"
#include "sdk/analytics/bridge/VeskOutbox.h"
#include "sdk/analytics/util/RecordJson.h"
#include "sdk/analytics/util/Utilities.h"

namespace blush {

namespace {

using Kind = NativeValue::Kind;

const std::string kControllerClassName(DesktopVeskController::kClassName);

// Drops trailing newlines, carriage returns and spaces, so "abc \r\n" becomes "abc"; leading
// blanks stay. The result is a view into the caller's text and must not outlive it.
std::string_view TrimLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

}  // namespace

NativeClass DesktopVeskController::DefineClass() {
    NativeClass controller{kControllerClassName};
    controller.DefineStaticMethod("create", [](const NativeArgs& args) {
        ExpectArguments("create", args, {Kind::Object});
        std::shared_ptr<NativeObject> activity = args[0].Object("create's activity");
        // ExpectArguments accepts null for an object parameter, so null has to be refused here.
        if (!activity)
            throw NativeBridgeError("create: the activity is null");
        // The engine is looked up at each call, so the controller belongs to the engine current at
        // creation, not at class definition.
        return NativeValue(std::make_shared<DesktopVeskController>(Engine::Current(), std::move(activity)));
    });
    return controller;
}

struct DesktopVeskController::Ledger : std::enable_shared_from_this<Ledger> {
    struct Pending {
        VeskPostCall call;
        std::uint64_t sequence;
    };

    explicit Ledger(Engine& owner) : engine(owner), outbox(owner.Files(), owner.Log()) {}

    // Main thread, just after the answer to `call` was delivered.
    void Delivered(const VeskPostCall& call, const VeskPostOutcome& outcome) {
        engine.Tracing().Http(call.url, outcome.status, outcome.bytes, call.tryCount);
        if (outcome.result != HttpResult::Success) {
            engine.Log().Warning("VeskController: the post to " + Printable(call.url) + " failed (" +
                                 std::string(HttpResultName(outcome.result)) + ": " + Printable(outcome.error) +
                                 "); answered FailedRequest");
        }
        // Equal posts have equal entries, so the oldest equal one is as good as any.
        const auto found = std::find_if(pending.begin(), pending.end(),
                                        [&](const Pending& waiting) { return waiting.call == call; });
        if (found == pending.end()) return;
        const std::uint64_t sequence = found->sequence;
        pending.erase(found);
        if (outcome.result == HttpResult::Success) {
            outbox.Remove(sequence);
        } else {
            RemoveFailed(sequence);
        }
    }

    // Main thread, just after a FailedRequest answer for the entry was delivered.
    void RemoveFailed(std::uint64_t sequence) {
        if (!hold) {
            outbox.Remove(sequence);
            return;
        }
        hold([ledger = weak_from_this(), sequence] {
            if (const auto alive = ledger.lock()) alive->outbox.Remove(sequence);
        });
    }

    Engine& engine;
    VeskOutbox outbox;
    std::deque<Pending> pending;
    FailedPostHold hold;
};

DesktopVeskController::DesktopVeskController(Engine& engine, std::shared_ptr<NativeObject> activity)
    : _engine(engine),
      _activity(std::move(activity)),
      _callbacks(engine.Messages(), engine.Log()),
      _ledger(std::make_shared<Ledger>(engine)),
      _transport(std::make_unique<HttpVeskPostTransport>(
          engine.Messages(), [ledger = std::weak_ptr<Ledger>(_ledger)](const VeskPostCall& call,
                                                                          const VeskPostOutcome& outcome) {
              if (const auto alive = ledger.lock()) alive->Delivered(call, outcome);
          })) {
    _networkWait = engine.AddNetworkWaiter([this](double seconds) {
        if (auto* http = dynamic_cast<HttpVeskPostTransport*>(_transport.get())) http->WaitUntilIdle(seconds);
    });
    AnswerLeftOverPosts();
}

DesktopVeskController::~DesktopVeskController() = default;

const std::string& DesktopVeskController::ClassName() const {
    return kControllerClassName;
}

// Method names match exactly, including case. A void method answers with a null value, and an
// unknown name throws.
NativeValue DesktopVeskController::Call(std::string_view method, const NativeArgs& args) {
    if (method == "FetchAdId") {
        ExpectArguments(method, args, {});
        return FetchAdId();
    }
    if (method == "getBuildNumber") {
        ExpectArguments(method, args, {});
        return getBuildNumber();
    }
    if (method == "showAlertDialog") {
        ExpectArguments(method, args, {Kind::Text, Kind::Text});
        showAlertDialog(args[0].Text("title"), args[1].Text("message"));
        return {};
    }
    if (method == "VeskPost") {
        // The last two kinds are not interchangeable: an int passed for lastTryTS is rejected, not
        // widened.
        ExpectArguments(method, args, {Kind::Text, Kind::Text, Kind::Text, Kind::Int, Kind::Long});
        VeskPost(VeskPostCall{args[0].Text("url"), args[1].Text("body"), args[2].Text("gameID"),
                              args[3].Int("tryCount"), args[4].Long("lastTryTS")});
        return {};
    }
    throw NativeBridgeError("no method '" + std::string(method) + "' in the class " + kControllerClassName);
}

std::string DesktopVeskController::FetchAdId() {
    if (!_adId.empty())
        return _adId;
    DataFolder& files = _engine.Files();
    std::string found;
    bool keepAside = true;  // an empty file has nothing to keep
    if (Utilities::IsNotAFile(kAdIdFile)) {
        found = "is not a file";
    } else if (files.Exists(kAdIdFile)) {
        const auto stored = files.ReadAllText(kAdIdFile);
        const std::string_view id = stored ? TrimLineEnd(*stored) : std::string_view();
        if (stored && IsAdId(id)) {
            _adId = std::string(id);
            return _adId;
        }
        found = !stored ? "cannot be read" : stored->empty() ? "is empty" : "holds " + Printable(*stored, 64);
        keepAside = !stored || !stored->empty();
    }
    _adId = MakeAdId();
    if (found.empty()) {
        // A failed write is logged by the data folder; the id still serves this run.
        files.WriteAllText(kAdIdFile, _adId);
        return _adId;
    }
    const std::string what = "VeskController: the file " + Printable(kAdIdFile) + " " + found +
                             "; expected an advertising id (a lower-case UUID); ";
    std::string error;
    const auto aside = keepAside ? Utilities::SetAsideUnreadable(kAdIdFile, error) : std::nullopt;
    if (keepAside && !aside) {
        // What could not be kept aside is not overwritten.
        _engine.Log().Error(what + "it could not be kept aside (" + error +
                            "), so it is left as it is and a new id serves this run");
        return _adId;
    }
    _engine.Log().Error(what + (aside ? "it is kept as " + Printable(*aside) + " and a new id is stored"
                                      : std::string("a new id is stored in it")));
    // A failed write is logged by the data folder; the id still serves this run.
    files.WriteAllText(kAdIdFile, _adId);
    return _adId;
}

std::string DesktopVeskController::getBuildNumber() {
    return _engine.App().Device().buildNumber;
}

void DesktopVeskController::showAlertDialog(const std::string& title, const std::string& message) {
    _engine.Log().Info("VeskController alert: " + PrintableText(title) + ": " + PrintableText(message));
    _callbacks.ShowAlertCallBack();
}

void DesktopVeskController::VeskPost(VeskPostCall call) {
    _engine.Tracing().Native("VeskPost", {call.url, call.body, call.gameID, std::to_string(call.tryCount),
                                          std::to_string(call.lastTryTS)});
    _recentPosts.push_back(call);
    if (_recentPosts.size() > kRecentPostCount) _recentPosts.pop_front();
    // Written before the transport sees the post, so a run killed mid-post leaves it on disk.
    const auto sequence = _ledger->outbox.Add(ToJson(HttpVeskPostTransport::RebuildRequest(call)));
    // Only the controller's own transport reports deliveries; other posts stay in the outbox.
    if (sequence && _ownTransport) _ledger->pending.push_back(Ledger::Pending{call, *sequence});
    if (_transport) {
        _transport->Send(call, _callbacks);
    } else if (!_toldNoTransport) {
        _toldNoTransport = true;
        _engine.Log().Info("VeskController: no transport for posts; they are traced and kept in the "
                           "outbox, not sent");
    }
}

std::vector<VeskPostCall> DesktopVeskController::RecentPosts() const {
    return {_recentPosts.begin(), _recentPosts.end()};
}

void DesktopVeskController::WaitForPosts(double seconds) {
    auto* http = dynamic_cast<HttpVeskPostTransport*>(_transport.get());
    if (!http) return;
    http->WaitUntilIdle(seconds);
    // An answer arrives as a task that posts the answer and its outbox removal: two steps.
    _engine.DeliverMessages();
    _engine.DeliverMessages();
}

void DesktopVeskController::HoldFailedPosts(FailedPostHold hold) {
    _ledger->hold = std::move(hold);
}

void DesktopVeskController::SetTransport(std::unique_ptr<VeskPostTransport> transport) {
    _transport = std::move(transport);
    _ownTransport = false;
}

void DesktopVeskController::AnswerLeftOverPosts() {
    std::vector<VeskOutbox::Entry> entries = _ledger->outbox.TakeLeftOver();
    if (entries.empty()) return;
    _engine.Log().Info("VeskController: " +
                       (entries.size() == 1 ? std::string("1 post of an earlier run has")
                                            : std::to_string(entries.size()) + " posts of an earlier run have") +
                       " no answer; answered FailedRequest from the outbox");
    for (VeskOutbox::Entry& entry : entries) {
        // Posted together from the main thread: both run in the next message step, answer first.
        _callbacks.FailedRequest(std::move(entry.requestJson));
        _engine.Messages().Post([ledger = std::weak_ptr<Ledger>(_ledger), sequence = entry.sequence] {
            if (const auto alive = ledger.lock()) alive->RemoveFailed(sequence);
        });
    }
}

bool DesktopVeskController::IsAdId(std::string_view text) { return IsUuidText(text); }

std::string DesktopVeskController::MakeAdId() const {
    std::mt19937_64 generator;
    if (_engine.Options().readThisMachine) {
        std::random_device entropy;
        std::seed_seq seed{entropy(), entropy(), entropy(), entropy(), entropy(), entropy()};
        generator.seed(seed);
    } else {
        const std::uint64_t device = Fnv1a64(_engine.App().Device().deviceUniqueIdentifier);
        std::seed_seq seed{_engine.Options().seed, static_cast<std::uint32_t>(device),
                           static_cast<std::uint32_t>(device >> 32)};
        generator.seed(seed);
    }
    return UuidV4Text(generator);
}

}  // namespace blush
