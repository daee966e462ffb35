#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "sdk/analytics/core/RequestQueueSystem.h"
#include "sdk/analytics/core/VeskBase.h"
#include "sdk/analytics/records/AdConfigData.h"
#include "sdk/analytics/records/EventData.h"
#include "sdk/analytics/records/FPSData.h"
#include "sdk/analytics/records/InitData.h"
#include "sdk/analytics/records/InitResponse.h"
#include "sdk/analytics/records/LogData.h"
#include "sdk/analytics/records/MonitoringData.h"
#include "sdk/analytics/records/OpenData.h"
#include "sdk/analytics/records/ProgressionData.h"
#include "sdk/analytics/records/QueueData.h"
#include "sdk/analytics/records/RemoteConfigData.h"
#include "sdk/analytics/records/RevenueData.h"
#include "sdk/analytics/records/SessionData.h"
#include "sdk/analytics/records/VeskRequest.h"
#include "sdk/analytics/util/RecordJson.h"
#include "sdk/analytics/util/Utilities.h"

namespace blush::fuzz {

namespace {

// Reads the input as an R; what was read, written and read again, must give the same text: the
// writer's text is always one the reader takes whole.
template <Reflectable R>
void ReadAndWriteBack(std::string_view text) {
    R record{};
    std::string error;
    if (!FromJson(text, record, error)) return;
    const std::string written = ToJson(record);
    R again{};
    if (!FromJson(written, again, error) || ToJson(again) != written) std::abort();
}

}  // namespace

int FuzzRecords(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    Engine engine(QuietEngineOptions());

    ReadAndWriteBack<InitData>(text);
    ReadAndWriteBack<OpenData>(text);
    ReadAndWriteBack<SessionData>(text);
    ReadAndWriteBack<ProgressionData>(text);
    ReadAndWriteBack<EventData>(text);
    ReadAndWriteBack<MonitoringData<std::string>>(text);
    ReadAndWriteBack<RevenueData>(text);
    ReadAndWriteBack<LogData>(text);
    ReadAndWriteBack<FPSData>(text);
    ReadAndWriteBack<InitResponse>(text);
    ReadAndWriteBack<AdConfigData>(text);
    ReadAndWriteBack<VeskRequest>(text);
    ReadAndWriteBack<QueueData>(text);
    Utilities::FromJsonArray<RemoteConfigData>(text);

    // The files of a previous run, as the SDK finds them at start-up.
    Utilities::SaveToFile(VeskBase::VESK_USER_DATA_STR, text);
    std::optional<InitResponse> stored;
    Utilities::TryJsonConvertByFileName(VeskBase::VESK_USER_DATA_STR, stored);
    Utilities::SaveToFile(RequestQueueSystem::QUEUE_DATA_FILE, text);
    RequestQueueSystem::RebuildQueue();
    RequestQueueSystem::SaveQueues();
    RequestQueueSystem::RebuildQueue();
    RequestQueueSystem::SaveQueues();
    RequestQueueSystem::FlushQueueFile();
    // Whatever was read, the file the queue writes is one it reads back.
    std::optional<QueueData> written;
    if (!Utilities::TryJsonConvertByFileName(RequestQueueSystem::QUEUE_DATA_FILE, written)) std::abort();
    return 0;
}

}  // namespace blush::fuzz

#ifdef BLUSH_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return blush::fuzz::FuzzRecords(data, size);
}
#endif
