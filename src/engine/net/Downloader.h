// Downloads files. Each file is written to a temporary name beside its target
// and renamed into place only once it arrived whole, so a failed or cut-off
// download never leaves a partial file and never spoils an older copy. All
// callbacks run on the main thread, never inside createDownloadFileTask.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

struct DownloadTask {
    std::string identifier;
    std::string requestURL;
    std::string storagePath;
};

class Downloader {
public:
    enum ErrorCode {
        kErrorFile = 1,     // the file could not be created, written or renamed
        kErrorNetwork = 2,  // no answer (internal code: the libcurl code)
        kErrorHttp = 3,     // the server answered with a non-2xx status (internal code: the status)
    };

    Downloader();
    // Cancels this downloader's transfers; none of its callbacks runs afterwards.
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& url, const std::string& storagePath,
                                                               const std::string& identifier = "");

    std::function<void(const DownloadTask&)> onFileTaskSuccess;
    // bytesReceived since the last report, totalBytesReceived so far, and the
    // size the server announced (0 when unknown).
    std::function<void(const DownloadTask&, int64_t bytesReceived, int64_t totalBytesReceived,
                       int64_t totalBytesExpected)>
        onTaskProgress;
    std::function<void(const DownloadTask&, int errorCode, int errorCodeInternal, const std::string& errorStr)>
        onTaskError;

    // A download beyond this size fails (0 = no limit). Files are stored as
    // they come over the wire, never decompressed, so the cap holds for both.
    void setMaxFileSize(int64_t bytes) { maxFileSize_ = bytes; }
    // Every download ends by this deadline, and sooner when it stays below
    // bytesPerSecond on average for lowSpeedSeconds.
    void setTimeout(long seconds) { timeoutSeconds_ = seconds; }
    void setLowSpeedLimit(long bytesPerSecond, long seconds) {
        lowSpeedBytesPerSecond_ = bytesPerSecond;
        lowSpeedSeconds_ = seconds;
    }
    size_t pendingCount() const { return jobs_.size(); }

private:
    struct Life;  // what the posted callbacks check before they touch this object
    void finished(uint64_t serial);

    std::shared_ptr<Life> life_;
    std::unordered_map<uint64_t, uint64_t> jobs_;  // serial -> worker job id
    uint64_t nextSerial_ = 1;
    int64_t maxFileSize_ = int64_t(1) << 30;
    long timeoutSeconds_ = 300;
    long lowSpeedBytesPerSecond_ = 1024;
    long lowSpeedSeconds_ = 20;
};

}  // namespace engine
