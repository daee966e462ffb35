#include "app/collector/ReportFigures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace blush::collector {

namespace {

constexpr std::array<const char*, 7> kEndpoints = {"init",  "session",    "open",   "progression",
                                                   "event", "monitoring", "revenue"};

std::optional<double> Median(std::vector<double> values) {
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

void KeepLowest(std::optional<double>& lowest, const std::optional<double>& value) {
    if (value && (!lowest || *value < *lowest))
        lowest = value;
}

// Counts by key, most frequent first, then by key.
template <class Key, class Make>
auto MostFrequentFirst(const std::map<Key, std::int64_t>& counts, Make make) {
    std::vector<std::pair<Key, std::int64_t>> sorted(counts.begin(), counts.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<decltype(make(sorted.front().first, 0))> out;
    for (const auto& [key, count] : sorted)
        out.push_back(make(key, count));
    return out;
}

struct LevelData {
    std::set<std::pair<std::string, std::int64_t>> tries;  // (user, try count)
    ReportFigures::Level figures;
    std::vector<double> completedTries;
    std::vector<double> completedDurations;
};

void AddProgression(const BodyFields& fields, std::map<std::int64_t, LevelData>& levels) {
    if (!fields.level)
        return;
    LevelData& data = levels[*fields.level];
    data.figures.level = *fields.level;
    if (fields.levelTryCount)
        data.tries.emplace(fields.userId, *fields.levelTryCount);
    const std::string type = fields.type.value_or("");
    if (type == "level_completed") {
        ++data.figures.completed;
        if (fields.levelTryCount)
            data.completedTries.push_back(static_cast<double>(*fields.levelTryCount));
        if (fields.levelDuration)
            data.completedDurations.push_back(*fields.levelDuration);
    } else if (type == "level_failed") {
        ++data.figures.failed;
    } else if (type == "level_quit") {
        ++data.figures.quit;
    }
}

void AddMonitoring(const BodyFields& fields,
                   std::map<std::int64_t, ReportFigures::FrameRate>& frameRates,
                   std::map<std::pair<std::string, std::string>, std::int64_t>& errors) {
    const std::string type = fields.type.value_or("");
    if (type == "critical_fps" || type == "low_avg_fps") {
        ReportFigures::FrameRate& rate = frameRates[fields.level.value_or(0)];
        rate.level = fields.level.value_or(0);
        if (type == "critical_fps") {
            ++rate.criticalCount;
            KeepLowest(rate.lowestCritical, fields.fps);
        } else {
            ++rate.lowAverageCount;
            KeepLowest(rate.lowestAverage, fields.fps);
        }
    } else if (type == "error" || type == "exception") {
        ++errors[{type, fields.logString.value_or("")}];
    }
}

}  // namespace

double ReportFigures::Rounded(double value) {
    const double rounded = std::round(value * 1000.0) / 1000.0;
    return rounded == 0.0 ? 0.0 : rounded;
}

ReportFigures ReportFigures::Compute(const std::vector<StoredRequest>& rows, std::string app) {
    ReportFigures report;
    report.app = std::move(app);
    std::map<std::string, EndpointCount> requests;
    std::set<std::string> users;
    std::vector<double> sessionSeconds;
    std::map<std::int64_t, LevelData> levels;
    std::map<std::string, std::int64_t> events;
    std::map<std::int64_t, FrameRate> frameRates;
    std::map<std::pair<std::string, std::string>, std::int64_t> errors;
    std::map<std::pair<std::string, std::string>, Revenue> revenue;

    for (const StoredRequest& row : rows) {
        const CollectedRequest& request = row.request;
        const BodyFields& fields = request.fields;
        EndpointCount& count = requests[request.endpoint];
        ++count.stored;
        count.resends += row.resends;
        report.resends += row.resends;
        if (row.resends > 0)
            ++report.resentBodies;
        if (!fields.userId.empty())
            users.insert(fields.userId);

        if (request.endpoint == "session") {
            ++report.sessions.count;
            if (fields.duration) {
                sessionSeconds.push_back(*fields.duration);
                report.sessions.totalSeconds += *fields.duration;
            }
        } else if (request.endpoint == "progression") {
            AddProgression(fields, levels);
        } else if (request.endpoint == "event") {
            ++events[fields.type.value_or("")];
        } else if (request.endpoint == "monitoring") {
            AddMonitoring(fields, frameRates, errors);
        } else if (request.endpoint == "revenue") {
            const std::string type = fields.type.value_or("");
            const std::string currency = fields.currency.value_or("");
            Revenue& entry = revenue[{type, currency}];
            entry.type = type;
            entry.currency = currency;
            ++entry.count;
            if (fields.revenue) {
                ++entry.withAmount;
                entry.sum += *fields.revenue;
            }
        }
    }

    for (const char* endpoint : kEndpoints) {
        EndpointCount count = requests[endpoint];
        count.endpoint = endpoint;
        report.requests.push_back(count);
    }
    report.installs = static_cast<std::int64_t>(users.size());
    report.sessions.medianSeconds = Median(sessionSeconds);
    for (auto& [level, data] : levels) {
        data.figures.started = static_cast<std::int64_t>(data.tries.size());
        data.figures.medianTryCount = Median(data.completedTries);
        data.figures.medianDuration = Median(data.completedDurations);
        report.levels.push_back(data.figures);
    }
    report.events = MostFrequentFirst(events, [](const std::string& type, std::int64_t count) {
        return TypeCount{type, count};
    });
    for (const auto& [level, rate] : frameRates)
        report.frameRates.push_back(rate);
    report.errors = MostFrequentFirst(
        errors, [](const std::pair<std::string, std::string>& key, std::int64_t count) {
            return ErrorLine{key.first, key.second, count};
        });
    for (const auto& [key, entry] : revenue)
        report.revenue.push_back(entry);
    return report;
}

}  // namespace blush::collector
