// The desktop's analytics: one JSON object per report, appended to a file
// ("analytics.jsonl" in the writable folder), so reports can be read and
// counted without a network.
#pragma once

#include <string>

#include "services/AnalyticsService.h"

class JsonlAnalytics : public AnalyticsService {
public:
    explicit JsonlAnalytics(std::string path) : path_(std::move(path)) {}
    void init() override {}
    void start() override {}
    void logEvent(const std::string& name, const std::map<std::string, std::string>& params, bool timed) override;

private:
    std::string path_;
    bool failedOnce_ = false;
};
