// The browser build's transfers: the jobs of CurlWorker run on the browser's
// fetch (Emscripten's fetch API) in place of libcurl, and only against the
// page's own server; any other address fails its job, with one line in the
// console. The browser undoes compressed encodings itself. Every callback
// runs on the page's one thread, never inside submit or cancel.
#include "engine/net/CurlWorker.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace engine {

namespace {

struct Transfer {
    uint64_t id = 0;
    CurlWorker::Job job;
    emscripten_fetch_t* fetch = nullptr;
    bool tooLarge = false;
};

std::unordered_map<uint64_t, std::unique_ptr<Transfer>>& transfers() {
    static std::unordered_map<uint64_t, std::unique_ptr<Transfer>> all;
    return all;
}

EM_JS(int, isPageOrigin, (const char* url), {
    try {
        return new URL(UTF8ToString(url), location.href).origin === location.origin ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// Ends the job once: its fetch closed, its callback told.
void finish(uint64_t id, CurlWorker::Result r) {
    auto it = transfers().find(id);
    if (it == transfers().end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers().erase(it);
    if (t->fetch) emscripten_fetch_close(t->fetch);
    if (t->job.onDone) t->job.onDone(r);
}

CurlWorker::Result failure(std::string error) {
    CurlWorker::Result r;
    r.error = std::move(error);
    return r;
}

Transfer* transferOf(emscripten_fetch_t* fetch) {
    auto it = transfers().find(uint64_t(reinterpret_cast<uintptr_t>(fetch->userData)));
    return it == transfers().end() ? nullptr : it->second.get();
}

void onSuccess(emscripten_fetch_t* fetch) {
    Transfer* t = transferOf(fetch);
    if (!t) return;
    CurlWorker::Result r;
    r.httpCode = fetch->status;
    r.transferOk = true;
    const int64_t size = int64_t(fetch->numBytes);
    if (t->job.maxBytes > 0 && size > t->job.maxBytes) {
        r = failure("response larger than " + std::to_string(t->job.maxBytes) + " bytes");
    } else if (size > 0 && t->job.onData && !t->job.onData(fetch->data, size_t(size))) {
        r = failure("cannot store the data");
    } else if (t->job.onProgress) {
        t->job.onProgress(size, size);
    }
    finish(t->id, r);
}

void onError(emscripten_fetch_t* fetch) {
    Transfer* t = transferOf(fetch);
    if (!t) return;
    if (fetch->status != 0) {
        // The server answered: the exchange is whole, its status says the rest.
        CurlWorker::Result r;
        r.transferOk = true;
        r.httpCode = fetch->status;
        finish(t->id, r);
        return;
    }
    finish(t->id, failure(t->tooLarge ? "response larger than " + std::to_string(t->job.maxBytes) + " bytes"
                                      : "no answer from " + t->job.url));
}

void onProgress(emscripten_fetch_t* fetch) {
    Transfer* t = transferOf(fetch);
    if (!t) return;
    const int64_t now = int64_t(fetch->dataOffset + fetch->numBytes);
    if (t->job.maxBytes > 0 && (now > t->job.maxBytes || int64_t(fetch->totalBytes) > t->job.maxBytes)) {
        t->tooLarge = true;
        const uint64_t id = t->id;
        // Not from inside the fetch's own callback: the next turn of the page.
        emscripten_async_call(
            [](void* arg) {
                const uint64_t id = uint64_t(reinterpret_cast<uintptr_t>(arg));
                auto it = transfers().find(id);
                if (it != transfers().end())
                    finish(id, failure("response larger than " + std::to_string(it->second->job.maxBytes) + " bytes"));
            },
            reinterpret_cast<void*>(uintptr_t(id)), 0);
        return;
    }
    if (t->job.onProgress) t->job.onProgress(now, int64_t(fetch->totalBytes));
}

// A job refused before it started ends on the page's next turn.
void failLater(uint64_t id, const char* why) {
    static std::unordered_map<uint64_t, std::string> reasons;
    reasons[id] = why;
    emscripten_async_call(
        [](void* arg) {
            const uint64_t id = uint64_t(reinterpret_cast<uintptr_t>(arg));
            std::string why = reasons[id];
            reasons.erase(id);
            finish(id, failure(why));
        },
        reinterpret_cast<void*>(uintptr_t(id)), 0);
}

}  // namespace

CurlWorker& CurlWorker::shared() {
    static CurlWorker worker;
    return worker;
}

CurlWorker::CurlWorker() = default;

CurlWorker::~CurlWorker() {
    for (auto& [id, t] : transfers())
        if (t->fetch) emscripten_fetch_close(t->fetch);
    transfers().clear();
}

uint64_t CurlWorker::submit(Job job) {
    const uint64_t id = nextId_++;
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->job = std::move(job);
    Transfer* transfer = t.get();
    transfers()[id] = std::move(t);
    if (!isPageOrigin(transfer->job.url.c_str())) {
        static bool said = false;
        if (!said)
            std::printf("brolt: the browser build fetches only from the page's own server; '%s' and any other "
                        "address are off\n", transfer->job.url.c_str());
        said = true;
        failLater(id, "the browser build fetches only from the page's own server");
        return id;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    const long seconds = transfer->job.timeoutSeconds > 0 ? transfer->job.timeoutSeconds : 300;
    attr.timeoutMSecs = unsigned(seconds) * 1000u;
    attr.userData = reinterpret_cast<void*>(uintptr_t(id));
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    attr.onprogress = onProgress;
    transfer->fetch = emscripten_fetch(&attr, transfer->job.url.c_str());
    if (!transfer->fetch) failLater(id, "the browser could not start the transfer");
    return id;
}

void CurlWorker::cancel(uint64_t id) {
    if (transfers().count(id)) failLater(id, "cancelled");
}

void CurlWorker::run() {}

}  // namespace engine
