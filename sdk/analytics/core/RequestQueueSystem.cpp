#include "sdk/analytics/core/RequestQueueSystem.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Printable.h"
#include "engine/platform/DataFolder.h"
#include "sdk/analytics/core/QueueFileWriter.h"
#include "sdk/analytics/core/Vesk.h"
#include "sdk/analytics/core/VeskNetwork.h"
#include "sdk/analytics/records/QueueData.h"
#include "sdk/analytics/util/Utilities.h"

namespace blush {

namespace {

struct RequestQueueState {
    std::deque<VeskRequest> requestQueue;
    std::vector<VeskRequest> failedRequestQueue;
    // What SaveQueues wrote, pending in the file until RebuildQueue reads it back.
    std::vector<VeskRequest> savedInFile;
    bool processQueues = true;
    // The previous run's file has been read (or was absent): from then on the file is ours.
    bool fileRead = false;
    // The lists changed since the file was last handed a text.
    bool dirty = false;
    bool frameHooked = false;
    // What waits for the next write of the file (WhenFiled).
    std::vector<std::function<void()>> waitingForFile;
    std::unique_ptr<QueueFileWriter> writer;
};

RequestQueueState& State() { return Engine::Current().Statics<RequestQueueState>(); }

bool SameRequest(const VeskRequest& a, const VeskRequest& b) {
    return a.requestType == b.requestType && a.data == b.data;
}

QueueFileWriter* Writer(RequestQueueState& state) {
    if (!state.writer) {
        Engine& engine = Engine::Current();
        const std::optional<std::filesystem::path> file = engine.Files().Resolve(RequestQueueSystem::QUEUE_DATA_FILE);
        if (!file) return nullptr;
        state.writer = std::make_unique<QueueFileWriter>(*file, engine.Messages(), engine.Log());
    }
    return state.writer.get();
}

// A copy of everything pending, oldest first: what the file already holds, the failed list,
// the send queue.
std::shared_ptr<QueueData> PendingCopy(const RequestQueueState& state) {
    auto data = std::make_shared<QueueData>();
    data->queue.reserve(state.savedInFile.size() + state.failedRequestQueue.size() + state.requestQueue.size());
    data->queue.insert(data->queue.end(), state.savedInFile.begin(), state.savedInFile.end());
    data->queue.insert(data->queue.end(), state.failedRequestQueue.begin(), state.failedRequestQueue.end());
    data->queue.insert(data->queue.end(), state.requestQueue.begin(), state.requestQueue.end());
    return data;
}

// Hands the writer the pending lists when they changed, the file is ours and no write is in
// flight or waiting; otherwise a later frame does.
void PersistIfChanged(RequestQueueState& state) {
    if (!state.dirty || !state.fileRead) return;
    QueueFileWriter* writer = Writer(state);
    if (!writer || writer->Busy()) return;
    state.dirty = false;
    std::function<void()> written;
    if (!state.waitingForFile.empty()) {
        written = [waiting = std::exchange(state.waitingForFile, {})] {
            for (const std::function<void()>& then : waiting) then();
        };
    }
    // The copy is made here; the JSON text, on the writer's thread.
    writer->Schedule([data = PendingCopy(state)] { return ToJson(*data); }, std::move(written));
}

// The lists changed: the file follows at the end of the frame, off the frame. However many
// changes a frame makes, the lists are written out at most once per frame and once per write.
void Changed(RequestQueueState& state) {
    state.dirty = true;
    if (state.frameHooked) return;
    state.frameHooked = true;
    // Kept for the engine's life; the handler finds this run's state afresh.
    Engine::Current().AddPhaseHandler(FramePhase::EndOfFrame, [] { PersistIfChanged(State()); }).Detach();
}

// Whether `request` is pending in the send queue.
bool InSendQueue(const RequestQueueState& state, const VeskRequest& request) {
    for (const VeskRequest& queued : state.requestQueue) {
        if (SameRequest(queued, request)) return true;
    }
    return false;
}

// Merges `entry` into the failed list: a copy already in the send queue is enough; a copy in
// the failed list keeps the newer try. False when it was new.
bool MergeIntoFailed(RequestQueueState& state, VeskRequest&& entry) {
    if (InSendQueue(state, entry)) return true;
    for (VeskRequest& parked : state.failedRequestQueue) {
        if (!SameRequest(parked, entry)) continue;
        if (entry.lastTryTS > parked.lastTryTS) parked = std::move(entry);
        return true;
    }
    return false;
}

// An unreadable queue file goes aside under a name of its own, never overwritten unread.
void SetAsideUnreadable(std::string_view reason) {
    Logger& log = Engine::Current().Log();
    const std::string what = "(Vesk) the queue file cannot be read (" + PrintableText(reason) + ")";
    std::string error;
    if (const std::optional<std::string> aside = Utilities::SetAsideUnreadable(RequestQueueSystem::QUEUE_DATA_FILE, error)) {
        log.Error(what + "; it is kept as " + *aside + " and a new one is started");
    } else {
        log.Error(what + " nor set aside: " + error + "; it is left as it is and not written");
    }
}

// A request's identity for the merge, viewing its data in place.
struct RequestKey {
    RequestType type;
    std::string_view data;
    bool operator==(const RequestKey&) const = default;
};

struct RequestKeyHash {
    std::size_t operator()(const RequestKey& key) const {
        return std::hash<std::string_view>{}(key.data) ^ static_cast<std::size_t>(key.type);
    }
};

// Appends `entries` to `merged` one request each: a request already in the send queue is
// dropped, one already in `merged` keeps the newer try. `merged` has room for all of them, so
// the views into its elements stay valid.
void MergeAll(std::vector<VeskRequest>& entries, std::vector<VeskRequest>& merged,
              std::unordered_map<RequestKey, std::size_t, RequestKeyHash>& index,
              const std::unordered_set<RequestKey, RequestKeyHash>& queued) {
    for (VeskRequest& entry : entries) {
        const RequestKey key{entry.requestType, entry.data};
        if (queued.contains(key)) continue;
        if (const auto found = index.find(key); found != index.end()) {
            VeskRequest& parked = merged[found->second];
            if (entry.lastTryTS > parked.lastTryTS) {
                index.erase(found);
                parked = std::move(entry);
                index.emplace(RequestKey{parked.requestType, parked.data}, static_cast<std::size_t>(&parked - merged.data()));
            }
            continue;
        }
        merged.push_back(std::move(entry));
        const VeskRequest& added = merged.back();
        index.emplace(RequestKey{added.requestType, added.data}, merged.size() - 1);
    }
}

// Reads the previous file into the failed list (see RebuildQueue); false when an unreadable
// file could not be set aside, which keeps the file unwritten.
bool ReadFileBack(RequestQueueState& state) {
    std::optional<QueueData> data;
    if (Utilities::IsNotAFile(RequestQueueSystem::QUEUE_DATA_FILE)) {
        SetAsideUnreadable("not a file");
        if (Utilities::IsNotAFile(RequestQueueSystem::QUEUE_DATA_FILE)) return false;
    }
    const bool exists = Utilities::IsFileExists(RequestQueueSystem::QUEUE_DATA_FILE);
    if (exists && !Utilities::TryJsonConvertByFileName(RequestQueueSystem::QUEUE_DATA_FILE, data)) {
        SetAsideUnreadable("not a queue record");
        if (Utilities::IsFileExists(RequestQueueSystem::QUEUE_DATA_FILE)) return false;
    }
    // What this run saved comes back too: all of it when the file went missing, and whatever a
    // failed write (a read-only file) kept out of the file; the merge drops the copies the file
    // already holds.
    std::vector<VeskRequest> fromFile = data ? std::move(data->queue) : std::vector<VeskRequest>();
    fromFile.insert(fromFile.end(), std::make_move_iterator(state.savedInFile.begin()),
                    std::make_move_iterator(state.savedInFile.end()));
    state.savedInFile.clear();

    for (VeskRequest& entry : fromFile) {
        entry.ReCreateUrl();
        entry.tryCount = 0;
    }
    std::unordered_set<RequestKey, RequestKeyHash> queued;
    queued.reserve(state.requestQueue.size());
    for (const VeskRequest& request : state.requestQueue) queued.insert({request.requestType, request.data});
    std::vector<VeskRequest> merged;
    merged.reserve(fromFile.size() + state.failedRequestQueue.size());
    std::unordered_map<RequestKey, std::size_t, RequestKeyHash> index;
    index.reserve(merged.capacity());
    MergeAll(fromFile, merged, index, queued);
    MergeAll(state.failedRequestQueue, merged, index, queued);
    state.failedRequestQueue = std::move(merged);
    state.fileRead = true;
    return true;
}

}  // namespace

void RequestQueueSystem::AddToQueue(VeskRequest request) {
    RequestQueueState& state = State();
    state.requestQueue.push_back(std::move(request));
    Changed(state);
}

bool RequestQueueSystem::TryAddFailedRequest(VeskRequest request) {
    RequestQueueState& state = State();
    if (MergeIntoFailed(state, std::move(request))) {
        Changed(state);
        return true;
    }
    if (state.failedRequestQueue.size() >= static_cast<std::size_t>(MAX_FAILED_COUNT)) {
        Engine::Current().Log().Info("Failed Queue size -> " + std::to_string(state.failedRequestQueue.size()));
        return false;
    }
    state.failedRequestQueue.push_back(std::move(request));
    Changed(state);
    return true;
}

bool RequestQueueSystem::IsDue(const VeskRequest& request, std::int64_t nowMs) {
    const auto backOffMs = static_cast<std::int32_t>(std::pow(2.0, request.tryCount % 6) * 1000.0);
    std::int64_t since = 0;
    // A last try so far back that the difference overflows is long past; one so far ahead, not due.
    if (__builtin_sub_overflow(nowMs, request.lastTryTS, &since)) return request.lastTryTS < 0;
    return backOffMs < since;
}

void RequestQueueSystem::ProcessQueues(bool force) {
    if (!Vesk::IsInit()) return;
    RequestQueueState& state = State();
    if (!force && !state.processQueues) return;
    bool changed = false;
    if (!VeskNetwork::IsOff()) {
        while (!state.requestQueue.empty()) {
            VeskRequest request = std::move(state.requestQueue.front());
            state.requestQueue.pop_front();
            changed = true;
            Vesk::SendProcessQueue(std::move(request));
            if (!force) break;
        }
    }
    // The sweep walks from the end; the due requests leave, the rest keep their order. A moved
    // request keeps its tryCount and lastTryTS (plain numbers), so the second pass finds the
    // same ones due without keeping a list of them.
    const std::int64_t now = Utilities::Timestamp();
    std::vector<VeskRequest>& failed = state.failedRequestQueue;
    bool anyDue = false;
    for (std::size_t i = failed.size(); i-- > 0;) {
        if (!IsDue(failed[i], now)) continue;
        anyDue = true;
        state.requestQueue.push_back(std::move(failed[i]));
    }
    if (anyDue) {
        std::erase_if(failed, [now](const VeskRequest& request) { return IsDue(request, now); });
        changed = true;
    }
    if (changed) Changed(state);
}

void RequestQueueSystem::SaveQueues() {
    RequestQueueState& state = State();
    // The previous run's file is read before it is replaced.
    if (!state.fileRead && !ReadFileBack(state)) return;
    for (VeskRequest& request : state.requestQueue) state.failedRequestQueue.push_back(std::move(request));
    state.requestQueue.clear();

    QueueData data;
    data.queue = std::move(state.savedInFile);
    data.queue.insert(data.queue.end(), std::make_move_iterator(state.failedRequestQueue.begin()),
                      std::make_move_iterator(state.failedRequestQueue.end()));
    state.failedRequestQueue.clear();
    const std::string json = ToJson(data);
    Engine::Current().Log().Info("QUEUE -> " + json);
    std::vector<std::function<void()>> waiting = std::exchange(state.waitingForFile, {});
    QueueFileWriter* writer = Writer(state);
    const bool written = writer && writer->WriteNow(json);
    state.savedInFile = std::move(data.queue);
    state.dirty = false;
    if (written) {
        for (const std::function<void()>& then : waiting) then();
    } else {
        state.waitingForFile = std::move(waiting);
    }
}

void RequestQueueSystem::RebuildQueue() {
    RequestQueueState& state = State();
    if (ReadFileBack(state)) Changed(state);
}

void RequestQueueSystem::WhenFiled(std::function<void()> then) {
    RequestQueueState& state = State();
    state.waitingForFile.push_back(std::move(then));
    Changed(state);
}

bool RequestQueueSystem::processQueues() { return State().processQueues; }

void RequestQueueSystem::SetProcessQueues(bool process) { State().processQueues = process; }

// This is the live queue, not a copy: a later AddToQueue shows in it and invalidates iterators
// held over it.
const std::deque<VeskRequest>& RequestQueueSystem::RequestQueue() { return State().requestQueue; }

const std::vector<VeskRequest>& RequestQueueSystem::FailedRequestQueue() { return State().failedRequestQueue; }

void RequestQueueSystem::FlushQueueFile() {
    RequestQueueState& state = State();
    for (;;) {
        if (state.writer) state.writer->Flush();
        if (!state.dirty || !state.fileRead) return;
        PersistIfChanged(state);
    }
}

}  // namespace blush
