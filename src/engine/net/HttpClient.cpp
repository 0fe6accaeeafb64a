/*
 * Sends each request as a job on the shared curl worker and answers it on the main thread. send
 * files the request under a serial number, the worker gathers the body, and postCompletion carries
 * both number and body back to complete, which builds the response and calls the callback. The
 * table of pending requests is used on the main thread only and has no lock.
 */
#include "engine/net/HttpClient.h"

#include <memory>

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/net/CurlWorker.h"

namespace engine {

namespace {

// Worker thread -> main thread. Only plain values travel in the closure; the
// reference-counted request stays in the client's table on the main thread.
void postCompletion(uint64_t serial, long code, bool transferOk, std::string error,
                    std::shared_ptr<std::vector<char>> body) {
    Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [serial, code, transferOk, error = std::move(error), body = std::move(body)] {
            // The body is null when the request never reached the worker.
            HttpClient::getInstance()->complete(serial, code, transferOk, error, body ? std::move(*body) : std::vector<char>());
        });
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    static HttpClient client;
    return &client;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    const uint64_t serial = nextSerial_++;
    pending_.emplace(serial, RefPtr<HttpRequest>(request));
    // Even this failure is posted, so the callback never runs inside send.
    if (request->getUrl().empty()) {
        postCompletion(serial, 0, false, "no URL given", nullptr);
        return;
    }
    auto body = std::make_shared<std::vector<char>>();
    CurlWorker::Job job;
    job.url = request->getUrl();
    job.connectTimeoutSeconds = connectTimeout_;
    job.timeoutSeconds = readTimeout_;
    job.maxBytes = maxResponseSize_;
    job.onData = [body](const char* data, size_t size) {
        body->insert(body->end(), data, data + size);
        return true;
    };
    job.onDone = [serial, body](const CurlWorker::Result& r) {
        if (r.shutdown) return;
        postCompletion(serial, r.httpCode, r.transferOk, r.error, body);
    };
    CurlWorker::shared().submit(std::move(job));
}

void HttpClient::complete(uint64_t serial, long code, bool transferOk, std::string error, std::vector<char> body) {
    auto it = pending_.find(serial);
    if (it == pending_.end()) return;
    // Taken out of the table before the callback, which may call send and so change the table; the
    // local reference keeps the request alive until the end.
    RefPtr<HttpRequest> request = std::move(it->second);
    pending_.erase(it);

    RefPtr<HttpResponse> response = HttpResponse::create(request);
    response->setResponseCode(code);
    response->setResponseData(std::move(body));
    const bool statusOk = code >= 200 && code < 300;
    // A 404 that arrives whole has transferOk true but does not succeed: its body is kept and the
    // error reads "HTTP status 404".
    response->setSucceed(transferOk && statusOk);
    if (!transferOk)
        response->setErrorBuffer(std::move(error));
    else if (!statusOk)
        response->setErrorBuffer("HTTP status " + std::to_string(code));
    if (const auto& callback = request->getResponseCallback()) callback(this, response);
}

}  // namespace engine
