// Asynchronous HTTP GET. The transfer runs on a worker thread; the request's
// callback always runs later on the main thread, inside Director::mainLoopStep,
// never inside send().
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <unordered_map>

#include "engine/Ref.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class HttpClient {
public:
    static HttpClient* getInstance();

    // Holds the request until its callback has run.
    void send(HttpRequest* request);

    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    int getTimeoutForConnect() const { return connectTimeout_; }
    // The whole exchange, connection included.
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }
    int getTimeoutForRead() const { return readTimeout_; }
    // Bodies beyond this fail the request rather than fill the memory.
    void setMaxResponseSize(int64_t bytes) { maxResponseSize_ = bytes; }

    // Requests sent whose callback has not run yet.
    size_t pendingCount() const { return pending_.size(); }

    // Engine use: the worker's answer, on the main thread.
    void complete(uint64_t serial, long code, bool transferOk, std::string error, std::vector<char> body);

private:
    HttpClient() = default;

    std::unordered_map<uint64_t, RefPtr<HttpRequest>> pending_;
    uint64_t nextSerial_ = 1;
    int connectTimeout_ = 10;
    int readTimeout_ = 60;
    int64_t maxResponseSize_ = 32 << 20;
};

}  // namespace engine
