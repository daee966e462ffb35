#include "app/collector/ActivityJson.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/collector/JsonMembers.h"

namespace blush::collector {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;
using json::Member;

}  // namespace

std::string ActivityJson(const ActivityFigures& figures) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();

    writer.Key("sessions_over_time");
    writer.StartObject();
    Member(writer, "bucket_seconds", figures.bucketSeconds);
    writer.Key("buckets");
    writer.StartArray();
    for (const ActivityFigures::Bucket& bucket : figures.buckets) {
        writer.StartObject();
        Member(writer, "start_ms", bucket.startMs);
        Member(writer, "sessions", bucket.sessions);
        Member(writer, "seconds", bucket.seconds);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();

    writer.Key("newest");
    writer.StartArray();
    for (const StoredRequest& row : figures.newest) {
        writer.StartObject();
        Member(writer, "id", row.id);
        Member(writer, "endpoint", row.request.endpoint);
        Member(writer, "app_id", row.request.appId);
        Member(writer, "received_ms", row.request.receivedMs);
        Member(writer, "resends", row.resends);
        Member(writer, "body", row.request.body);
        writer.EndObject();
    }
    writer.EndArray();

    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace blush::collector
