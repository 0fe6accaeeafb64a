/*
 * Turns each report into one JSON object and appends it as a line to the file at path_, which is
 * opened and closed again for every report, so no handle stays open between calls.
 */
#include "services/JsonlAnalytics.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>

#include "engine/Log.h"

void JsonlAnalytics::logEvent(const std::string& name, const std::map<std::string, std::string>& params,
                              bool timed) {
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
#ifdef __EMSCRIPTEN__
    // In the browser the console shows them as they come.
    std::printf("analytics: %s\n", buffer.GetString());
#endif
    FILE* f = std::fopen(path_.c_str(), "a");
    const bool ok = f && std::fprintf(f, "%s\n", buffer.GetString()) > 0;
    // Closing writes out what is still buffered, so a full disk may show only here; the null
    // pointer passes that failure to the test below.
    if (f && std::fclose(f) != 0) f = nullptr;
    // Reports are not worth stopping the game for; say so once.
    if ((!ok || !f) && !failedOnce_) {
        // Only the message is held back: later reports still try the file.
        failedOnce_ = true;
        engine::logMessage(engine::LogLevel::Error, "cannot append to %s; analytics reports are dropped",
                           path_.c_str());
    }
}
