#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subscription.h"
#include "sdk/analytics/bridge/NativeClass.h"
#include "sdk/analytics/bridge/NativeObject.h"
#include "sdk/analytics/bridge/VeskCallbacks.h"
#include "sdk/analytics/bridge/VeskPostCall.h"
#include "sdk/analytics/bridge/VeskPostTransport.h"

namespace blush {

class Engine;

// The desktop counterpart of the SDK's native controller, behind the same bridge calls:
//  - FetchAdId: an advertising identifier (a version-4 UUID in lower case), made once by a
//    generator of the controller's own (the engine's seeded draws are not touched) and kept in
//    the file kAdIdFile of the persistent data folder, so every later run with that folder
//    reads the same one. With the fixed device profile the generator is seeded from the
//    engine's seed and the device id, so headless runs stay deterministic; on a real machine
//    it is seeded from the system's entropy.
//  - getBuildNumber: the application's build number.
//  - showAlertDialog: logs the alert, then answers ShowAlertCallBack.
//  - VeskPost: traces the call as a "native" line, writes it to the outbox (VeskOutbox) and
//    hands it to the transport: an HttpVeskPostTransport unless SetTransport replaced it.
//    When the answer has been delivered, an "http" trace line is written and the entry is
//    removed. Without a transport the post is not sent, no answer comes and the entry stays.
// At creation, every post that an earlier run left in the outbox is answered FailedRequest
// with its stored record, oldest first, and removed once delivered.
// The entry of a post answered FailedRequest (from the service or from the outbox) goes only
// when the hold given to HoldFailedPosts lets it: the SDK keeps it until its queue file holds
// the request, so a kill in between finds the request on disk in one of the two places.
// Answers reach the SDK object only through the main-thread message queue (VeskCallbacks).
class DesktopVeskController final : public NativeObject {
public:
    static constexpr std::string_view kClassName = "com.pelluce.vesksdk.VeskController";
    static constexpr std::string_view kAdIdFile = "VESK_AD_ID";
    static constexpr std::size_t kRecentPostCount = 64;

    // The controller class with its static "create"(activity), which throws NativeBridgeError
    // when the activity is null or not an object.
    static NativeClass DefineClass();

    DesktopVeskController(Engine& engine, std::shared_ptr<NativeObject> activity);
    ~DesktopVeskController() override;

    const std::string& ClassName() const override;
    // "FetchAdId"(), "getBuildNumber"(), "showAlertDialog"(text, text) and
    // "VeskPost"(text, text, text, int, long).
    NativeValue Call(std::string_view method, const NativeArgs& args) override;

    std::string FetchAdId();
    std::string getBuildNumber();
    void showAlertDialog(const std::string& title, const std::string& message);
    void VeskPost(VeskPostCall call);

    // The last kRecentPostCount posts received, oldest first.
    std::vector<VeskPostCall> RecentPosts() const;
    // Where posts go from now on; none: traced and kept in the outbox only. Destroying the
    // previous transport drops what it had not sent. Only the controller's own transport
    // reports deliveries, so the entries of posts sent through another stay in the outbox.
    void SetTransport(std::unique_ptr<VeskPostTransport> transport);
    // At a normal quit: waits up to `seconds` for the posts in flight and delivers their answers
    // at once (removing their outbox entries); what is not answered by then stays in the outbox.
    void WaitForPosts(double seconds);
    // Receives the removal of each outbox entry whose post was answered FailedRequest, and runs
    // it once the request is kept elsewhere; none (the default): the entry goes with its answer.
    using FailedPostHold = std::function<void(std::function<void()> remove)>;
    void HoldFailedPosts(FailedPostHold hold);
    const VeskCallbacks& Callbacks() const { return _callbacks; }
    const std::shared_ptr<NativeObject>& Activity() const { return _activity; }

    // Whether a text is a UUID in the 8-4-4-4-12 form of lower-case hex digits.
    static bool IsAdId(std::string_view text);

private:
    // The outbox and the posts of this run still waiting for their answer. Shared so that
    // answers queued for the main thread can outlive the controller: they hold it weakly.
    struct Ledger;

    std::string MakeAdId() const;
    void AnswerLeftOverPosts();

    Engine& _engine;
    std::shared_ptr<NativeObject> _activity;
    VeskCallbacks _callbacks;
    std::string _adId;
    std::deque<VeskPostCall> _recentPosts;
    std::shared_ptr<Ledger> _ledger;
    // Declared after the ledger: destroyed before it, so its worker is joined first.
    std::unique_ptr<VeskPostTransport> _transport;
    // With network lockstep the frame waits for the posts in flight (after the transport: goes first).
    Subscription _networkWait;
    bool _ownTransport = true;
    bool _toldNoTransport = false;
};

}  // namespace blush
