// An analytics service (Flurry on the phone): named events with parameters.
#pragma once

#include <map>
#include <string>

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void init() = 0;
    // The start of a session of use.
    virtual void start() = 0;
    virtual void logEvent(const std::string& name, const std::map<std::string, std::string>& params,
                          bool timed) = 0;
};
