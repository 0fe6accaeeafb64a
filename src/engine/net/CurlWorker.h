// One worker thread that runs every HTTP transfer of the engine on libcurl's
// multi interface, so a slow server never holds up the main thread or the
// other transfers. The job callbacks run on the worker thread: they may touch
// only data of their own and post to the main thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class CurlWorker {
public:
    struct Result {
        bool transferOk = false;  // the exchange with the server completed
        long httpCode = 0;        // 0 when no HTTP answer came
        int curlCode = 0;         // the libcurl result code
        std::string error;        // empty when transferOk
        bool shutdown = false;    // abandoned because the process is ending: post nothing
    };
    struct Job {
        std::string url;
        long connectTimeoutSeconds = 10;
        long timeoutSeconds = 300;        // deadline of the whole transfer (0: this default)
        // A transfer slower than this on average over lowSpeedSeconds ends.
        long lowSpeedBytesPerSecond = 1024;
        long lowSpeedSeconds = 20;
        int64_t maxBytes = 0;             // 0 = no limit; counts the bytes on the wire and those handed on
        bool decompress = true;           // ask for and undo a compressed encoding
        std::function<bool(const char* data, size_t size)> onData;  // false aborts
        std::function<void(int64_t received, int64_t expected)> onProgress;
        std::function<void(const Result&)> onDone;  // exactly once per job
    };

    static CurlWorker& shared();
    ~CurlWorker();

    // Thread-safe. Answers the job's id (never 0).
    uint64_t submit(Job job);
    // Thread-safe. The job ends with the error "cancelled"; unknown ids are ignored.
    void cancel(uint64_t id);

private:
    CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;
    void run();
    // Without the network library every job ends at once with the reason.
    void refuseAll();
    // Tells the worker thread there is news.
    void wake();

    struct Incoming {
        uint64_t id;
        Job job;
    };

    std::mutex mutex_;
    std::deque<Incoming> incoming_;
    std::vector<uint64_t> cancels_;
    uint64_t nextId_ = 1;
    bool stopping_ = false;
    std::condition_variable work_;   // news, where there is no multi handle to wake
    void* multi_ = nullptr;  // CURLM*; nullptr without the network library
    std::thread thread_;
};

}  // namespace engine
