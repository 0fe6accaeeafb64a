// The analytics side of the ads kit: named events with parameters. Until a
// real kit is wired in, reports go to a local JSON-lines log.
#pragma once

#include <map>
#include <memory>
#include <string>

class AnalyticsKit {
public:
    virtual ~AnalyticsKit() = default;
    virtual void logEvent(const std::string& name, const std::map<std::string, std::string>& params,
                          bool timed) = 0;

    static AnalyticsKit* get();
    static void set(std::unique_ptr<AnalyticsKit> kit);
};

// Appends one JSON object per report to a file ("analytics.jsonl").
class JsonlAnalyticsSink : public AnalyticsKit {
public:
    explicit JsonlAnalyticsSink(std::string path) : path_(std::move(path)) {}
    void logEvent(const std::string& name, const std::map<std::string, std::string>& params,
                  bool timed) override;

private:
    std::string path_;
};
