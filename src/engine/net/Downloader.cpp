/*
 * Runs each download as one job on the shared curl worker and brings the outcome back to the main
 * thread. createDownloadFileTask opens a temporary and gives the worker callbacks that write into
 * it; when the job ends, settle renames or removes the temporary and the outcome is posted. The
 * worker callbacks share one FileSink, while jobs_ belongs to the main thread, so neither has a
 * lock. Posted closures reach the downloader through a weak pointer to its Life and do nothing
 * once it is gone.
 */
#include "engine/net/Downloader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/net/CurlWorker.h"

namespace engine {

struct Downloader::Life {
    Downloader* owner;
};

namespace {

using Clock = std::chrono::steady_clock;

// The worker side of one download: the temporary file and the progress
// already reported. Touched only by the worker thread once the job runs.
struct FileSink {
    std::string temp;
    std::string target;
    std::FILE* file = nullptr;
    std::string writeError;
    int64_t written = 0;
    int64_t reported = 0;
    Clock::time_point lastReport;
};

void post(std::function<void()> fn) {
    Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(fn));
}

// A rename is sure to outlast a power cut only once the folder itself is synced. Failure is
// ignored, as the file is already in place.
void syncFolderOf(const std::string& path) {
    const std::string dir = std::filesystem::path(path).parent_path().string();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Closes the temporary and, when everything arrived, moves it into place.
// Answers "" on success, else the reason; the temporary is gone either way.
std::string settle(FileSink& sink, bool complete) {
    std::string error = sink.writeError;
    if (sink.file) {
        // The bytes must be on disk before the rename, or a crash could leave the target name on
        // an incomplete file. A failed download skips this, since its temporary is deleted anyway.
        if (complete && error.empty() && (std::fflush(sink.file) != 0 || ::fsync(::fileno(sink.file)) != 0))
            error = std::strerror(errno);
        if (std::fclose(sink.file) != 0 && complete && error.empty()) error = std::strerror(errno);
        sink.file = nullptr;
    }
    if (complete && error.empty()) {
        if (std::rename(sink.temp.c_str(), sink.target.c_str()) == 0) {
            syncFolderOf(sink.target);
            return {};
        }
        error = std::strerror(errno);
    }
    ::unlink(sink.temp.c_str());
    return error;
}

}  // namespace

Downloader::Downloader() : life_(std::make_shared<Life>(Life{this})) {}

Downloader::~Downloader() {
    // Goes first: cancelled jobs may still post their errors, and those closures must find no
    // Life.
    life_.reset();
    for (const auto& [serial, jobId] : jobs_) CurlWorker::shared().cancel(jobId);
}

void Downloader::finished(uint64_t serial) { jobs_.erase(serial); }

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& url,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier) {
    auto task = std::make_shared<const DownloadTask>(DownloadTask{identifier, url, storagePath});
    const uint64_t serial = nextSerial_++;
    std::weak_ptr<Life> life = life_;

    auto postError = [life, task, serial](int code, int internal, std::string text) {
        post([life, task, serial, code, internal, text] {
            auto l = life.lock();
            if (!l) return;
            Downloader* d = l->owner;
            // Removed before the callback runs, so pendingCount no longer includes this task
            // there.
            d->finished(serial);
            if (d->onTaskError) d->onTaskError(*task, code, internal, text);
        });
    };

    // Entered before the checks, so a refused task also counts as pending until its error is
    // delivered. No job has id 0, so cancelling such an entry does nothing.
    jobs_.emplace(serial, 0);
    if (url.empty()) {
        postError(kErrorNetwork, 0, "no URL given");
        return task;
    }
    if (storagePath.empty() || storagePath.back() == '/') {
        postError(kErrorFile, 0, "'" + storagePath + "' is not a file name");
        return task;
    }
    const std::filesystem::path parent = std::filesystem::path(storagePath).parent_path();
    std::error_code ec;
    // The result is not checked, because in a missing folder mkstemps fails and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Sharing the target's folder keeps both names on one file system, as rename needs. mkstemps
    // replaces the six X, and 5 is the length of ".part": "a/b.zip" may get "a/b.zip.k3Qz9T.part".
    std::string temp = storagePath + ".XXXXXX.part";
    const int fd = ::mkstemps(temp.data(), 5);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file) {
        // Copied before close and unlink can overwrite errno.
        const std::string why = std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
        }
        postError(kErrorFile, 0, "cannot create a file beside '" + storagePath + "': " + why);
        return task;
    }
    ::fchmod(fd, 0644);

    auto sink = std::make_shared<FileSink>();
    sink->temp = temp;
    sink->target = storagePath;
    sink->file = file;

    auto postProgress = [life, task](int64_t delta, int64_t total, int64_t expected) {
        post([life, task, delta, total, expected] {
            auto l = life.lock();
            if (l && l->owner->onTaskProgress) l->owner->onTaskProgress(*task, delta, total, expected);
        });
    };

    CurlWorker::Job job;
    job.url = url;
    job.maxBytes = maxFileSize_;
    job.decompress = false;
    job.timeoutSeconds = timeoutSeconds_;
    job.lowSpeedBytesPerSecond = lowSpeedBytesPerSecond_;
    job.lowSpeedSeconds = lowSpeedSeconds_;
    job.onData = [sink](const char* data, size_t size) {
        if (std::fwrite(data, 1, size, sink->file) == size) {
            sink->written += int64_t(size);
            return true;
        }
        // Returning false makes the transfer fail too; this text lets onDone report a file error
        // instead of a network one.
        sink->writeError = std::strerror(errno);
        return false;
    };
    job.onProgress = [sink, postProgress](int64_t received, int64_t expected) {
        // At most ten reports a second; the last one is sent at completion.
        const auto now = Clock::now();
        if (received == sink->reported || now - sink->lastReport < std::chrono::milliseconds(100)) return;
        // The delta counts from the last report sent, not the last call: with 4000 reported, 6000
        // held back and 9000 let through, it is 5000.
        postProgress(received - sink->reported, received, expected);
        sink->reported = received;
        sink->lastReport = now;
    };
    job.onDone = [sink, postProgress, postError, life, task, serial](const CurlWorker::Result& r) {
        const bool statusOk = r.httpCode >= 200 && r.httpCode < 300;
        const std::string fileError = settle(*sink, r.transferOk && statusOk);
        // Comes after settle, so the temporary is closed and dealt with even when the process is
        // ending.
        if (r.shutdown) return;
        if (!sink->writeError.empty() || (r.transferOk && statusOk && !fileError.empty())) {
            postError(kErrorFile, 0, "cannot write '" + sink->target + "': " + fileError);
        } else if (!r.transferOk) {
            postError(kErrorNetwork, r.curlCode, r.error);
        } else if (!statusOk) {
            postError(kErrorHttp, int(r.httpCode), "HTTP status " + std::to_string(r.httpCode));
        } else {
            // Sends what the time limit held back: 10000 written and 9000 reported give a delta of
            // 1000. An empty file gets no report.
            if (sink->written != sink->reported)
                postProgress(sink->written - sink->reported, sink->written, sink->written);
            post([life, task, serial] {
                auto l = life.lock();
                if (!l) return;
                Downloader* d = l->owner;
                d->finished(serial);
                if (d->onFileTaskSuccess) d->onFileTaskSuccess(*task);
            });
        }
    };
    // The worker may already be done, but the entry is erased by a closure on the main thread, so
    // not before this assignment.
    jobs_[serial] = CurlWorker::shared().submit(std::move(job));
    return task;
}

}  // namespace engine
