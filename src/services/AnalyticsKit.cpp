/*
 * Holds one replaceable analytics sink for the program, by default one that appends each report as
 * a line of JSON to a file in the writable folder.
 */
#include "services/AnalyticsKit.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>

#include "engine/FileUtils.h"

namespace {
std::unique_ptr<AnalyticsKit>& slot() {
    static std::unique_ptr<AnalyticsKit> kit;
    return kit;
}
}  // namespace

AnalyticsKit* AnalyticsKit::get() {
    if (!slot()) {
        const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
        slot() = std::make_unique<JsonlAnalyticsSink>(dir + "analytics.jsonl");
    }
    return slot().get();
}

// Destroys the previous kit, so pointers from an earlier get() end here; null brings the default
// back on the next get().
void AnalyticsKit::set(std::unique_ptr<AnalyticsKit> kit) { slot() = std::move(kit); }

void JsonlAnalyticsSink::logEvent(const std::string& name,
                                  const std::map<std::string, std::string>& params, bool timed) {
    // The writer escapes line breaks inside strings, so a report always stays on one line.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("event"); w.String(name.c_str(), rapidjson::SizeType(name.size()));
    w.Key("timed"); w.Bool(timed);
    w.Key("params");
    w.StartObject();
    for (const auto& [key, value] : params) {
        w.Key(key.c_str(), rapidjson::SizeType(key.size()));
        w.String(value.c_str(), rapidjson::SizeType(value.size()));
    }
    w.EndObject();
    w.EndObject();
    // Opened and closed per report, so finished lines are handed over at once; if opening fails,
    // the report is dropped.
    if (FILE* f = std::fopen(path_.c_str(), "a")) {
        std::fprintf(f, "%s\n", buffer.GetString());
        std::fclose(f);
    }
}
