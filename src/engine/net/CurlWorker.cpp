/*
 * Runs HTTP jobs from a queue on one thread and reports how each ended. Submitting and cancelling
 * only append to lists under the mutex and wake the thread; run() takes the lists over, turns jobs
 * into easy handles on one multi handle, drives them and answers those that finish. The libcurl
 * callbacks reach their Transfer through a raw pointer and leave flags in it, which finish() turns
 * into an error text. Without a multi handle, refuseAll() takes the place of run().
 */
#include "engine/net/CurlWorker.h"

#include "engine/net/CurlLibrary.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace engine {

namespace {

// Only called while a transfer runs, so the library is open.
const CurlLibrary& curl() { return *CurlLibrary::get(); }

// The easy handle holds raw pointers to this object and its error buffer, so it must stay at one
// address until the handle is cleaned up; run() keeps it behind a unique_ptr for that.
struct Transfer {
    uint64_t id = 0;
    CurlWorker::Job job;
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    int64_t received = 0;
    bool tooLarge = false;
    bool sinkFailed = false;
    long status = 0;              // of the response whose headers are coming in
    std::string refusedRedirect;  // where a redirect to another server pointed
};

// Scheme, host and port of url, resolved against base when it is relative;
// "" when it is no URL.
std::string serverOf(const char* base, const std::string& url) {
    std::unique_ptr<CURLU, decltype(CurlLibrary::url_cleanup)> h(curl().url(), curl().url_cleanup);
    if (!h || (base && curl().url_set(h.get(), CURLUPART_URL, base, 0) != CURLUE_OK) ||
        curl().url_set(h.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return "";
    std::string out;
    // Lower case and the filled-in default port make equal servers compare equal: an https URL on
    // "Host" gives "https|host|443|" with or without its port written out. The scheme counts, so
    // going from http to https on one host is a change of server.
    for (CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
        char* text = nullptr;
        if (curl().url_get(h.get(), part, &text, CURLU_DEFAULT_PORT) != CURLUE_OK) return "";
        for (const char* c = text; *c; ++c) out += char(std::tolower(static_cast<unsigned char>(*c)));
        out += '|';
        curl().free(text);
    }
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// A redirect is followed only within the server the request was made to: a
// reply must not send the game to a host (or port) it was never told of.
size_t onHeader(char* data, size_t, size_t size, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string_view line(data, size);
    // Each response in a redirect chain begins with its own status line, which replaces the last
    // status. In "HTTP/1.1 302 Found" the space is at index 8, so the three characters from 9 give
    // 302.
    if (startsWithNoCase(line, "HTTP/")) {
        const size_t space = line.find(' ');
        t->status = space == std::string_view::npos ? 0 : std::atol(std::string(line.substr(space + 1, 3)).c_str());
    } else if (t->status >= 300 && t->status < 400 && startsWithNoCase(line, "location:")) {
        std::string target(line.substr(9));
        target.erase(0, target.find_first_not_of(" \t"));
        target.erase(target.find_last_not_of(" \t\r\n") + 1);
        char* current = nullptr;
        curl().easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &current);
        // A relative target such as "/b" is resolved against the URL being fetched and so stays on
        // its server. If that URL cannot be parsed, a redirect with a target is refused.
        const std::string here = serverOf(nullptr, current ? current : "");
        if (!target.empty() && (here.empty() || serverOf(current, target) != here)) {
            t->refusedRedirect = target.substr(0, 200);
            return CURL_WRITEFUNC_ERROR;
        }
    }
    return size;
}

size_t onWrite(char* data, size_t, size_t size, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // Checked before the chunk is handed on: with a cap of 1000 and 900 received, 100 more bytes
    // pass, while 101 end the transfer and never reach onData.
    if (t->job.maxBytes > 0 && t->received + int64_t(size) > t->job.maxBytes) {
        t->tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    t->received += int64_t(size);
    if (t->job.onData && !t->job.onData(data, size)) {
        t->sinkFailed = true;
        return CURL_WRITEFUNC_ERROR;
    }
    return size;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // The bytes on the wire: a compressed body must not get past the cap by
    // staying small until it is undone (nor the other way round).
    if (t->job.maxBytes > 0 && now > t->job.maxBytes) {
        t->tooLarge = true;
        return 1;
    }
    if (t->job.onProgress) t->job.onProgress(now, total);
    return 0;
}

CURL* makeEasy(Transfer& t) {
    CURL* easy = curl().easy_init();
    if (!easy) return nullptr;
    curl().easy_setopt(easy, CURLOPT_URL, t.job.url.c_str());
    // Only web addresses: a URL from a configuration file must not reach local files or other schemes.
    curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl().easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for its timeouts, which would not suit a program with
    // several threads.
    curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, t.job.connectTimeoutSeconds);
    // Every transfer has a deadline; a job that asks for none gets the default one.
    curl().easy_setopt(easy, CURLOPT_TIMEOUT, t.job.timeoutSeconds > 0 ? t.job.timeoutSeconds : CurlWorker::Job().timeoutSeconds);
    curl().easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, t.job.lowSpeedBytesPerSecond);
    curl().easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, t.job.lowSpeedSeconds);
    if (t.job.decompress) curl().easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl().easy_setopt(easy, CURLOPT_USERAGENT, "Brolt");
    // Turns away a body whose announced length is over the cap before it is read; onWrite and
    // onProgress catch those that announce none.
    if (t.job.maxBytes > 0) curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.job.maxBytes));
    curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, onWrite);
    curl().easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl().easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    // Progress calls are off by default; without this the cap on wire bytes and the job's
    // onProgress would not run.
    curl().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl().easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
    curl().easy_setopt(easy, CURLOPT_PRIVATE, &t);
    return easy;
}

// A status such as 404 still gives transferOk, with the number in httpCode, so the job must look
// at both.
void finish(Transfer& t, CURLcode code) {
    CurlWorker::Result r;
    curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.httpCode);
    r.transferOk = code == CURLE_OK;
    r.curlCode = int(code);
    if (!r.transferOk) {
        // When a callback stopped the transfer, libcurl's own code says only that it was aborted,
        // so the flags are asked first.
        if (t.tooLarge)
            r.error = "response larger than " + std::to_string(t.job.maxBytes) + " bytes";
        else if (!t.refusedRedirect.empty())
            r.error = "redirected to another server (" + t.refusedRedirect + "); not followed";
        else if (t.sinkFailed)
            r.error = "cannot store the data";
        else
            r.error = t.errorBuffer[0] ? t.errorBuffer : curl().easy_strerror(code);
    }
    if (t.job.onDone) t.job.onDone(r);
}

// Leaves httpCode at 0 and does not touch the easy handle, so it also serves jobs that never got
// one.
void finishWithError(Transfer& t, const std::string& error, bool shutdown) {
    CurlWorker::Result r;
    r.curlCode = int(CURLE_ABORTED_BY_CALLBACK);
    r.error = error;
    r.shutdown = shutdown;
    if (t.job.onDone) t.job.onDone(r);
}

}  // namespace

CurlWorker& CurlWorker::shared() {
    static CurlWorker worker;
    return worker;
}

CurlWorker::CurlWorker() {
    // This call completes the library's static object before the shared worker is constructed, so
    // at exit that object is destroyed after the worker, whose destructor still uses it.
    if (CurlLibrary::get()) {
        curl().global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl().multi_init();
    }
    // Started last, because the thread reads multi_ without a lock; it must be set by now and not
    // change while the thread runs.
    thread_ = std::thread([this] { multi_ ? run() : refuseAll(); });
}

CurlWorker::~CurlWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
    // Only after the join, since the thread uses the multi handle until run() returns.
    if (multi_) curl().multi_cleanup(static_cast<CURLM*>(multi_));
}

uint64_t CurlWorker::submit(Job job) {
    uint64_t id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = nextId_++;
        incoming_.push_back(Incoming{id, std::move(job)});
    }
    // The lock is released first: wake() may take the same mutex, which is not recursive.
    wake();
    return id;
}

void CurlWorker::cancel(uint64_t id) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cancels_.push_back(id);
    }
    wake();
}

void CurlWorker::wake() {
    if (multi_) {
        // May be called from any thread. If the worker is not polling just then, its next poll
        // returns at once, so the news is not lost.
        curl().multi_wakeup(static_cast<CURLM*>(multi_));
    } else {
        std::lock_guard<std::mutex> lock(mutex_);
        work_.notify_one();
    }
}

void CurlWorker::refuseAll() {
    const std::string why = CurlLibrary::get() ? "the network cannot be started" : CurlLibrary::loadError();
    for (;;) {
        std::deque<Incoming> arrived;
        bool stopping;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // A cancel alone does not end this wait; jobs are refused as soon as they are taken,
            // so there is nothing for it to stop.
            work_.wait(lock, [this] { return stopping_ || !incoming_.empty(); });
            arrived.swap(incoming_);
            cancels_.clear();
            stopping = stopping_;
        }
        for (auto& in : arrived) {
            Transfer t;
            t.id = in.id;
            t.job = std::move(in.job);
            finishWithError(t, why, stopping);
        }
        if (stopping) return;
    }
}

void CurlWorker::run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::unordered_map<uint64_t, std::unique_ptr<Transfer>> active;
    // Takes a transfer out of the map and the multi handle and gives it to the caller, who must
    // still answer the job and clean up the easy handle. An unknown id yields null, which is how a
    // cancel that comes too late is ignored.
    auto drop = [&](uint64_t id) {
        auto it = active.find(id);
        if (it == active.end()) return std::unique_ptr<Transfer>();
        std::unique_ptr<Transfer> t = std::move(it->second);
        active.erase(it);
        curl().multi_remove_handle(multi, t->easy);
        return t;
    };
    for (;;) {
        std::deque<Incoming> arrived;
        std::vector<uint64_t> cancels;
        bool stopping;
        {
            // The lock covers only the swap, so job callbacks run without it and may themselves
            // call submit() or cancel().
            std::lock_guard<std::mutex> lock(mutex_);
            arrived.swap(incoming_);
            cancels.swap(cancels_);
            stopping = stopping_;
        }
        for (auto& in : arrived) {
            auto t = std::make_unique<Transfer>();
            t->id = in.id;
            t->job = std::move(in.job);
            t->easy = makeEasy(*t);
            if (!t->easy || curl().multi_add_handle(multi, t->easy) != CURLM_OK) {
                finishWithError(*t, "cannot start the transfer", false);
                if (t->easy) curl().easy_cleanup(t->easy);
                continue;
            }
            active.emplace(t->id, std::move(t));
        }
        // Follows the arrivals so that a job submitted and cancelled within the same round is
        // already in active and can be found.
        for (uint64_t id : cancels) {
            if (auto t = drop(id)) {
                finishWithError(*t, "cancelled", false);
                curl().easy_cleanup(t->easy);
            }
        }
        // Jobs that arrived in this last round were added above, so they are answered here too.
        if (stopping) {
            while (!active.empty()) {
                auto t = drop(active.begin()->first);
                finishWithError(*t, "cancelled", true);
                curl().easy_cleanup(t->easy);
            }
            return;
        }

        int running = 0;
        curl().multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl().multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // Copied before drop(), because removing the handle makes msg invalid.
            const CURLcode code = msg->data.result;
            if (!raw) continue;
            auto t = drop(raw->id);
            // Must come before the cleanup, as it reads the response code from the handle.
            finish(*t, code);
            curl().easy_cleanup(t->easy);
        }
        // Sleeps until a socket is ready, a libcurl timer is due or wake() is called, for 1000 ms
        // at most.
        curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace engine
