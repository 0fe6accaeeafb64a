// The HTTP client and the downloader against a server of our own on 127.0.0.1.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ServicesTestSupport.h"
#include "TestHttpServer.h"
#include "engine/Director.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"
#include "kit/TestKit.h"

using engine::Downloader;
using engine::DownloadTask;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using services_test::pumpFor;
using services_test::pumpUntil;
using testkit::readFile;
using services_test::ScratchDir;
using services_test::TestHttpServer;
using services_test::writeFile;

namespace {

// Compresses in one pass: the buffer is sized to zlib's own upper bound, so a single deflate call
// with Z_FINISH can take the whole text and end the stream.
std::string gzipped(const std::string& text) {
    z_stream z {};
    // Adding 16 to the window bits asks zlib for a gzip header and trailer instead of the zlib
    // wrapper, which is what a Content-Encoding of gzip promises.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, uLong(text.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // The bound is larger than the result, so the spare zero bytes are cut off; total_out must be
    // read before deflateEnd releases the stream.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The bytes depend on the index alone, so a test can build the expected contents again instead of
// keeping them. Index 1 gives 7919 >> 3 = 989, which is 221 in one byte; lost, repeated or shifted
// blocks therefore show up in a comparison.
std::string bigBody(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = char((i * 7919) >> 3);
    return s;
}

class NetTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->resetForTests();
        for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
        server.route("/config.js", {200, "{\"ads\":[]}", -1, 0});
        server.route("/missing", {404, "not here", -1, 0});
        server.route("/broken", {500, "oops", -1, 0});
        server.route("/big.bin", {200, bigBody(3 << 20), -1, 0});
        // The body has 1000 bytes against the 50000 beside it, so the transfer breaks off early:
        // the download test expects a network error here although the status is 200.
        server.route("/cut", {200, std::string(1000, 'c'), 50000, 0});
        server.route("/slow", {200, "late", -1, 600});
        mainThread = std::this_thread::get_id();
    }

    TestHttpServer server;
    ScratchDir dir;
    std::thread::id mainThread;
};

struct Answer {
    bool called = false;
    bool onMainThread = false;
    bool succeeded = false;
    // Starts at -1 because 0 is a real result: the code of a request that got no HTTP answer, such
    // as a refused connection.
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
};

// Sends one request and pumps the main loop until its callback has filled the answer. Strings are
// copied out of the response, so the result can be used after the response is gone.
Answer get(const std::string& url, const std::string& tag = "") {
    Answer a;
    const auto main = std::this_thread::get_id();
    {
        auto request = HttpRequest::create();
        request->setUrl(url);
        request->setTag(tag);
        request->setResponseCallback([&a, main](HttpClient*, HttpResponse* r) {
            a.called = true;
            a.onMainThread = std::this_thread::get_id() == main;
            a.succeeded = r->isSucceed();
            a.code = r->getResponseCode();
            a.body = r->getResponseDataString();
            a.error = r->getErrorBuffer();
            a.tag = r->getHttpRequest()->getTag();
        });
        HttpClient::getInstance()->send(request);
        // Nothing has been pumped yet, so a callback seen here must have run inside send; callers
        // may rely on send returning first.
        EXPECT_FALSE(a.called) << "the callback ran inside send";
    }  // the client keeps the request alive by itself
    // EXPECT and not ASSERT, because gtest's fatal checks need a function returning void. A
    // timeout therefore still returns an answer, with called false, which the caller can test.
    EXPECT_TRUE(pumpUntil([&] { return a.called; })) << url;
    return a;
}

TEST_F(NetTest, GetAnswersCodeBodyAndErrorOnTheMainThread) {
    struct Case {
        std::string url;
        bool succeeded;
        long code;
        std::string body;
        // An empty string demands an empty error; otherwise the error must contain the fragment.
        // "onnect" and "rotocol" leave out the first letter so that either capitalisation matches.
        std::string errorHas;
    };
    const std::vector<Case> cases = {
        {server.url("/config.js"), true, 200, "{\"ads\":[]}", ""},
        {server.url("/missing"), false, 404, "not here", "404"},
        {server.url("/broken"), false, 500, "oops", "500"},
        {"http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + "/x", false, 0, "", "onnect"},
        // Only web addresses are fetched: no local files through a URL.
        {"file:///etc/passwd", false, 0, "", "rotocol"},
        {"", false, 0, "", "URL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The tag differs from case to case, so getting it back proves that the response points to
        // its own request. The 404 and 500 cases also show that a failed request still hands over
        // its body.
        const Answer a = get(c.url, "tag-" + c.url);
        ASSERT_TRUE(a.called);
        EXPECT_TRUE(a.onMainThread);
        EXPECT_EQ(a.succeeded, c.succeeded);
        EXPECT_EQ(a.code, c.code);
        EXPECT_EQ(a.body, c.body);
        EXPECT_EQ(a.tag, "tag-" + c.url);
        if (c.errorHas.empty())
            EXPECT_EQ(a.error, "");
        else
            EXPECT_NE(a.error.find(c.errorHas), std::string::npos) << a.error;
    }
    // Failed requests must leave the client's list as well as successful ones, including those
    // that never reached a server.
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

TEST_F(NetTest, ABodyAboveTheLimitFailsInsteadOfFillingMemory) {
    HttpClient::getInstance()->setMaxResponseSize(1 << 20);
    const Answer a = get(server.url("/big.bin"));
    // The client is a singleton, so the 1 MiB limit would still hold for the next request. At 32
    // MiB the same 3 MiB body must pass, which shows that the limit alone refused it.
    HttpClient::getInstance()->setMaxResponseSize(32 << 20);
    EXPECT_FALSE(a.succeeded);
    EXPECT_NE(a.error, "");
    const Answer b = get(server.url("/big.bin"));
    EXPECT_TRUE(b.succeeded);
    EXPECT_EQ(b.body.size(), size_t(3 << 20));
}

// A reply may move a request within its server, never to another one (a
// second server here: another port of the same address).
TEST_F(NetTest, ARedirectIsFollowedOnlyWithinTheServer) {
    TestHttpServer other;
    // The target really answers 200, so a redirect followed by mistake would succeed and be
    // counted, not fail for some other reason.
    other.route("/elsewhere", {200, "from elsewhere"});
    const auto moved = [](const std::string& to) {
        TestHttpServer::Reply r(302, "");
        r.headers = "Location: " + to + "\r\n";
        return r;
    };
    const std::string otherHost = "127.0.0.1:" + std::to_string(other.port());
    server.route("/here", moved("/config.js"));
    server.route("/here-by-full-url", moved(server.url("/config.js")));
    server.route("/away", moved(other.url("/elsewhere")));
    // A location starting with two slashes keeps the scheme but names a new host. It also starts
    // like a local path, so looking at the first slash alone would let it through.
    server.route("/away-without-scheme", moved("//" + otherHost + "/elsewhere"));
    server.route("/away-by-name", moved("http://localhost:" + std::to_string(other.port()) + "/elsewhere"));
    // The first hop stays on the server and only the second leaves it, so the check has to be made
    // at each hop, not just on the first Location.
    server.route("/twice", moved("/away"));
    struct Case {
        const char* path;
        bool followed;
    } cases[] = {{"/here", true}, {"/here-by-full-url", true}, {"/away", false}, {"/away-without-scheme", false},
                 {"/away-by-name", false}, {"/twice", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Answer a = get(server.url(c.path));
        EXPECT_EQ(a.succeeded, c.followed) << a.error;
        if (c.followed) {
            EXPECT_EQ(a.body, "{\"ads\":[]}");
        } else {
            EXPECT_NE(a.error.find("redirected to another server"), std::string::npos) << a.error;
        }
    }
    // No hits means the request was refused before it was sent; throwing away the other server's
    // answer afterwards would not be enough.
    EXPECT_EQ(other.hits("/elsewhere"), 0);
}

TEST_F(NetTest, SeveralRequestsRunTogether) {
    // The slow one must not hold up the others.
    bool slowDone = false, fastDone = false, fastFirst = false;
    std::string slowBody;
    auto slowRequest = HttpRequest::create();
    slowRequest->setUrl(server.url("/slow"));
    slowRequest->setResponseCallback([&](HttpClient*, HttpResponse* r) {
        slowDone = true;
        slowBody = r->getResponseDataString();
    });
    auto fastRequest = HttpRequest::create();
    fastRequest->setUrl(server.url("/config.js"));
    fastRequest->setResponseCallback([&](HttpClient*, HttpResponse*) {
        fastDone = true;
        // The order has to be noted inside the callback, since both flags are true by the time the
        // wait ends.
        fastFirst = !slowDone;
    });
    // The slow request goes first on purpose: a client working through a queue one by one would
    // then deliver the slow answer before the fast one.
    HttpClient::getInstance()->send(slowRequest);
    HttpClient::getInstance()->send(fastRequest);
    ASSERT_TRUE(pumpUntil([&] { return slowDone && fastDone; }));
    EXPECT_TRUE(fastFirst) << "the fast answer waited for the slow one";
    EXPECT_EQ(slowBody, "late");
}

// Collects what a downloader's callbacks report. The two bool checks start true and can only turn
// false, so one bad call among many is still visible at the end.
struct DownloadLog {
    int successes = 0;
    int errors = 0;
    int errorCode = 0;
    int errorInternal = 0;
    std::string errorText;
    std::string identifier;
    int64_t lastTotal = 0;
    int64_t sumOfDeltas = 0;
    bool monotonic = true;
    bool onMainThread = true;
    bool done() const { return successes + errors > 0; }
};

// The callbacks keep a reference to the log, so it must be alive whenever they can run. Assigning
// a fresh DownloadLog to the same variable resets the counts without wiring the callbacks again.
void watch(Downloader& d, DownloadLog& log) {
    const auto main = std::this_thread::get_id();
    d.onFileTaskSuccess = [&log, main](const DownloadTask& t) {
        ++log.successes;
        log.identifier = t.identifier;
        log.onMainThread = log.onMainThread && std::this_thread::get_id() == main;
    };
    d.onTaskError = [&log, main](const DownloadTask& t, int code, int internal, const std::string& text) {
        ++log.errors;
        log.identifier = t.identifier;
        log.errorCode = code;
        log.errorInternal = internal;
        log.errorText = text;
        log.onMainThread = log.onMainThread && std::this_thread::get_id() == main;
    };
    d.onTaskProgress = [&log, main](const DownloadTask&, int64_t delta, int64_t total, int64_t) {
        // Compares with the previous total before the next line overwrites it. Totals of 10, 30,
        // 20 fail at the third call, and the flag then stays false.
        log.monotonic = log.monotonic && total >= log.lastTotal && delta >= 0;
        log.lastTotal = total;
        // The sum must equal the last total at the end; a chunk reported twice or left out would
        // make the two differ.
        log.sumOfDeltas += delta;
        log.onMainThread = log.onMainThread && std::this_thread::get_id() == main;
    };
}

TEST_F(NetTest, ADownloadArrivesWholeUnderItsNameAndNothingElseRemains) {
    // Neither assets nor sub exists in the scratch folder, so the downloader has to create the
    // parent folders itself.
    const std::string target = dir / "assets/sub/big.bin";
    Downloader d;
    DownloadLog log;
    watch(d, log);
    // The identifier deliberately differs from the file name, so the check below can tell that it
    // came from this argument and not from the path.
    d.createDownloadFileTask(server.url("/big.bin"), target, "server_config.js");
    EXPECT_FALSE(log.done()) << "a callback ran inside createDownloadFileTask";
    ASSERT_TRUE(pumpUntil([&] { return log.done(); }));
    EXPECT_EQ(log.successes, 1);
    EXPECT_EQ(log.errors, 0) << log.errorText;
    EXPECT_EQ(log.identifier, "server_config.js");
    EXPECT_TRUE(log.onMainThread);
    EXPECT_TRUE(log.monotonic);
    EXPECT_EQ(log.lastTotal, int64_t(3 << 20));
    EXPECT_EQ(log.sumOfDeltas, int64_t(3 << 20));
    EXPECT_EQ(readFile(target), bigBody(3 << 20));
    std::vector<std::string> names;
    // Listing the folder, instead of testing for one known name, finds a leftover temporary file
    // whatever it is called.
    for (const auto& e : std::filesystem::directory_iterator(dir / "assets/sub")) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"big.bin"});
    EXPECT_EQ(d.pendingCount(), 0u);

    // A second download replaces the file.
    log = DownloadLog();
    // The new body is 10 bytes over an old file of 3 MiB, so writing in place without truncating
    // would leave the old tail behind.
    d.createDownloadFileTask(server.url("/config.js"), target, "again");
    ASSERT_TRUE(pumpUntil([&] { return log.done(); }));
    EXPECT_EQ(readFile(target), "{\"ads\":[]}");
}

TEST_F(NetTest, AFailedDownloadLeavesNoPartialFileAndKeepsTheOldOne) {
    struct Case {
        std::string name;
        std::string url;
        int code;
        int internal;  // -1: any
    };
    const std::vector<Case> cases = {
        {"not found", server.url("/missing"), Downloader::kErrorHttp, 404},
        {"server error", server.url("/broken"), Downloader::kErrorHttp, 500},
        {"cut off", server.url("/cut"), Downloader::kErrorNetwork, -1},
        {"refused", "http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + "/x", Downloader::kErrorNetwork, -1},
        {"not a web address", "file:///etc/hostname", Downloader::kErrorNetwork, -1},
    };
    // Each failure runs twice, ten downloads in all: without a previous file nothing may appear,
    // and with one its contents must survive.
    for (bool hadOldCopy : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + (hadOldCopy ? ", over an old copy" : ""));
            // A new folder for each case keeps the listing below free of files from the cases
            // before.
            ScratchDir folder;
            const std::string target = folder / "server_config.js";
            if (hadOldCopy) writeFile(target, "old");
            Downloader d;
            DownloadLog log;
            watch(d, log);
            d.createDownloadFileTask(c.url, target, c.name);
            ASSERT_TRUE(pumpUntil([&] { return log.done(); }));
            EXPECT_EQ(log.successes, 0);
            // Exactly one error: a failure may not be reported twice, nor be followed by a
            // success.
            EXPECT_EQ(log.errors, 1);
            EXPECT_EQ(log.identifier, c.name);
            EXPECT_EQ(log.errorCode, c.code);
            if (c.internal >= 0) {
                EXPECT_EQ(log.errorInternal, c.internal);
            }
            EXPECT_NE(log.errorText, "");
            EXPECT_EQ(folder.names(), hadOldCopy ? std::vector<std::string>{"server_config.js"} : std::vector<std::string>{});
            if (hadOldCopy) {
                EXPECT_EQ(readFile(target), "old");
            }
        }
    }
}

TEST_F(NetTest, ADownloadThatCannotCreateItsFileFailsCleanly) {
    // A regular file stands where the target's parent folder would have to be, so inside.js cannot
    // be created.
    writeFile(dir / "blocker", "x");
    Downloader d;
    DownloadLog log;
    watch(d, log);
    d.createDownloadFileTask(server.url("/config.js"), dir / "blocker/inside.js", "blocked");
    ASSERT_TRUE(pumpUntil([&] { return log.done(); }));
    EXPECT_EQ(log.errors, 1);
    EXPECT_EQ(log.errorCode, Downloader::kErrorFile);
    // The file problem is found before any request goes out, so the server sees nothing.
    EXPECT_EQ(server.hits("/config.js"), 0);
}

TEST_F(NetTest, ADownloaderGoneBeforeTheEndCallsNothingAndCleansUp) {
    // Declared outside the block because it is checked after the downloader is gone, and a stray
    // late callback would still write to it.
    DownloadLog log;
    {
        Downloader d;
        watch(d, log);
        d.createDownloadFileTask(server.url("/slow"), dir / "late.txt", "late");
        // Waits until the server has the request, so that the downloader is destroyed with a
        // transfer under way and not before it began.
        pumpUntil([&] { return server.hits("/slow") > 0; }, 5);
    }
    // Longer than the delay of /slow, so a late answer would have had time to arrive and call
    // back.
    pumpFor(1.0);
    EXPECT_FALSE(log.done());
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

// A server that sends too slowly, or for too long, cannot keep a download alive.
TEST_F(NetTest, SlowServersEndWithAnErrorInTime) {
    struct Case {
        const char* name;
        TestHttpServer::Reply reply;
        long timeoutSeconds;
    };
    TestHttpServer::Reply dripping{200, std::string(1000, 'd')};
    // At this rate 1000 bytes would take 500 seconds, but the 60-second timeout is too far off to
    // help: only the low-speed limit of 100 bytes a second can end it in time.
    dripping.bytesPerSecond = 2;
    TestHttpServer::Reply endless{200, std::string(400000, 'e')};
    // 400000 bytes at this rate take 10 seconds and never look slow, so here only the 1-second
    // total timeout can stop the transfer.
    endless.bytesPerSecond = 40000;   // well above the low-speed limit
    const Case cases[] = {{"2 bytes a second", dripping, 60}, {"steady but long", endless, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/pace", c.reply);
        const std::string target = dir / "paced.bin";
        Downloader d;
        d.setTimeout(c.timeoutSeconds);
        d.setLowSpeedLimit(100, 1);
        DownloadLog log;
        watch(d, log);
        const auto start = std::chrono::steady_clock::now();
        d.createDownloadFileTask(server.url("/pace"), target, c.name);
        // Pumps up to 8 seconds, beyond the 5 allowed below, so an end that comes a little late is
        // reported as late and not as missing.
        ASSERT_TRUE(pumpUntil([&] { return log.done(); }, 8));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(log.errors, 1);
        EXPECT_EQ(log.errorCode, Downloader::kErrorNetwork);
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

// A compressed body is stored as it came: 8 MiB of nothing sent as a few
// kilobytes of gzip must not become an 8 MiB file, and the cap counts what
// arrives on the wire.
TEST_F(NetTest, ADownloadIsStoredAsItCameOverTheWire) {
    const std::string packed = gzipped(std::string(8 << 20, '\0'));
    // Keeps the test meaningful: the packed form must lie far below the 1 MiB cap while the
    // unpacked 8 MiB lie above it, so counting unpacked bytes would fail the download.
    ASSERT_LT(packed.size(), 64u << 10);
    TestHttpServer::Reply bomb{200, packed};
    bomb.headers = "Content-Encoding: gzip\r\n";
    server.route("/packed.bin", bomb);
    const std::string target = dir / "packed.bin";
    Downloader d;
    d.setMaxFileSize(1 << 20);
    DownloadLog log;
    watch(d, log);
    d.createDownloadFileTask(server.url("/packed.bin"), target, "packed");
    ASSERT_TRUE(pumpUntil([&] { return log.done(); }));
    EXPECT_EQ(log.successes, 1) << log.errorText;
    EXPECT_EQ(readFile(target), packed);

    // Past the cap on the wire, the download fails and leaves nothing.
    log = DownloadLog();
    // The same downloader still has its 1 MiB cap, and this body is 3 MiB of plain bytes.
    d.createDownloadFileTask(server.url("/big.bin"), dir / "big.bin", "big");
    ASSERT_TRUE(pumpUntil([&] { return log.done(); }));
    EXPECT_EQ(log.errors, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "big.bin"));
}

}  // namespace

// The network library is opened on first use, by its name; a library that is
// missing or is not libcurl is refused with a reason, not a crash.
TEST(CurlLibraryTest, OpensLibcurlByNameAndSaysWhyAnotherWillNotDo) {
    struct Case {
        const char* soname;
        bool opens;
        const char* reason;
    };
    // The three cases are a library that loads, a name that cannot be opened, and a real library
    // without curl's functions, which opens but fails at the symbol lookup.
    const Case cases[] = {
        {"libcurl.so.4", true, ""},
        {"libbrolt-no-such-network.so.1", false, "the network library cannot be opened (libbrolt-no-such-network.so.1"},
        {"libz.so.1", false, "curl_global_init is missing from the network library"},
    };
    for (const Case& c : cases) {
        // Starts zeroed for each case, so multi_wakeup can be non-null below only if this load
        // filled it in.
        engine::CurlLibrary api{};
        std::string error;
        EXPECT_EQ(engine::CurlLibrary::load(c.soname, api, error), c.opens) << c.soname;
        // Position 0 means that the message begins with the reason; the loader may add its own
        // details after it.
        EXPECT_EQ(error.find(c.reason), 0u) << c.soname << ": " << error;
        EXPECT_EQ(api.multi_wakeup != nullptr, c.opens) << c.soname;
    }
    ASSERT_NE(engine::CurlLibrary::get(), nullptr) << engine::CurlLibrary::loadError();
}
