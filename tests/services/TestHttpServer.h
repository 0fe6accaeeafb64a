// A tiny HTTP/1.1 server on 127.0.0.1 for the network tests: fixed replies by
// path, each connection served on a thread of its own, stopped with the object.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services_test {

// Answers HTTP requests on the loopback interface with canned replies, so that a test decides
// status, length, delay and pace. The constructor opens the port and starts one accepting thread,
// which starts a worker for each connection; the worker reads the request head, copies the reply
// for its path under mutex_ and sends it with the lock released. Tests may therefore change routes
// and read hit counts while requests run. Waits for connections, request bytes and delays check
// stop_ every few milliseconds, which lets the destructor join the threads soon.
class TestHttpServer {
public:
    struct Reply {
        // With a default for each argument a Reply can be made from nothing, which routes_[path]
        // in route() needs. Pace and extra headers are set on the object afterwards.
        Reply(int status_ = 200, std::string body_ = {}, long declaredLength_ = -1, int delayMs_ = 0)
            : status(status_), body(std::move(body_)), declaredLength(declaredLength_), delayMs(delayMs_) {}
        int status = 200;
        std::string body;
        long declaredLength = -1;  // Content-Length sent; -1: the body's size. Larger = cut off.
        int delayMs = 0;           // before the answer
        int bytesPerSecond = 0;    // send the body at this pace (0: at once)
        std::string headers;       // extra header lines, each ending in "\r\n"
    };

    TestHttpServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one, which getsockname then reads back, so servers
        // running side by side do not collide.
        addr.sin_port = 0;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 16) != 0) return;
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, when the socket and port are set. If bind or listen failed, no thread
        // exists and port_ stays 0.
        thread_ = std::thread([this] { acceptLoop(); });
    }

    ~TestHttpServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        // No lock is needed, since the accepting thread has ended and adds no more workers.
        // Holding mutex_ here would block a worker that still has to look up its route, and the
        // join would never return.
        for (auto& t : workers_) t.join();
        ::close(listen_);
    }

    void route(const std::string& path, Reply reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = std::move(reply);
    }
    // Paths without a route are counted too. The count rises before the delay and the reply, so a
    // test can see a request that is still being answered.
    int hits(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return hits_[path];
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // A port on which nothing listens (bound, then released).
    static int closedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // The number has to be read while the socket is still open.
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            workers_.emplace_back([this, fd] { serve(fd); });
        }
    }

    void serve(int fd) {
        std::string request;
        char buffer[4096];
        // Searches all bytes so far, because the blank line that ends the head may arrive split
        // over two reads. A request body is not interpreted.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && !stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, size_t(n));
        }
        const size_t sp1 = request.find(' ');
        const size_t sp2 = request.find(' ', sp1 + 1);
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, which gives the two characters "/a". A
        // query string stays part of the path and must be in the route as well.
        const std::string path = sp1 == std::string::npos || sp2 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
        Reply reply{404, "no such page", -1, 0};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++hits_[path];
            auto it = routes_.find(path);
            if (it != routes_.end()) reply = it->second;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
        while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const long length = reply.declaredLength >= 0 ? reply.declaredLength : long(reply.body.size());
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\nContent-Length: " + std::to_string(length) +
                           "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n" + reply.headers + "\r\n";
        sendAll(fd, head);
        if (reply.bytesPerSecond > 0)
            trickle(fd, reply.body, reply.bytesPerSecond);
        else
            sendAll(fd, reply.body);
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }

    // Ten small sends a second, until the body is out or the client hangs up.
    void trickle(int fd, const std::string& data, int bytesPerSecond) {
        // 1000 bytes a second gives 100 bytes per send; a rate below 10 still sends one byte each
        // time.
        const size_t step = std::max<size_t>(1, size_t(bytesPerSecond) / 10);
        for (size_t off = 0; off < data.size() && !stop_; off += step) {
            const std::string piece = data.substr(off, step);
            if (::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL) <= 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // send may take only part of the data, so off moves on by what was accepted.
    void sendAll(int fd, const std::string& data) {
        size_t off = 0;
        while (off < data.size() && !stop_) {
            // MSG_NOSIGNAL: a client that hung up must not kill the test with SIGPIPE.
            const ssize_t n = ::send(fd, data.data() + off, std::min<size_t>(data.size() - off, 65536), MSG_NOSIGNAL);
            if (n <= 0) return;
            off += size_t(n);
        }
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::map<std::string, Reply> routes_;
    std::map<std::string, int> hits_;
};

}  // namespace services_test
