#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// A socket bound to a free loopback port, and the port.
inline int BindLoopback(int* port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves sin_port at 0, so the kernel picks a port at bind and getsockname reads it
    // back.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    *port = ntohs(a.sin_port);
    return s;
}

// The socket is closed without ever listening, so connections to this port are refused unless
// something else binds it.
inline int FreePort() {
    int port = 0;
    ::close(BindLoopback(&port));
    return port;
}

// An HTTP peer on loopback that is not a sound server. Each connection's first request (head
// and Content-Length body) is read and kept; `reply` gives the bytes to answer it with, or an
// empty string to take the connection and never say a word. It closes after each answer.
class LoopbackPeer final {
public:
    using Reply = std::function<std::string(const std::string& request)>;

    explicit LoopbackPeer(Reply reply) : reply_(std::move(reply)) {
        fd_ = BindLoopback(&port_);
        ::listen(fd_, 16);
        thread_ = std::thread([this] { Serve(); });
    }
    // Answers every request with the same bytes (or with silence).
    explicit LoopbackPeer(std::string always = {})
        : LoopbackPeer([always = std::move(always)](const std::string&) { return always; }) {}
    ~LoopbackPeer() {
        // The order matters: shutdown wakes accept(), joining the accept thread stops served_
        // growing, and joining the connection threads stops held_ growing before it is closed.
        // Those joins wait until each client has sent its request or closed.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
        for (auto& t : served_) t.join();
        for (int c : held_) ::close(c);
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int accepted() const { return accepted_; }
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    static std::string Answer(int status, const std::string& body) {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void Serve() {
        while (!stop_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) break;
            ++accepted_;
            std::lock_guard lock(mutex_);
            served_.emplace_back([this, c] { Talk(c); });
        }
    }
    void Talk(int c) {
        std::string in;
        char buf[4096];
        // npos means the head is still incomplete. With the blank line at 56 and a 10-byte body,
        // want becomes 56 + 4 + 10 = 70.
        size_t want = std::string::npos;
        while (in.size() < want) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            in.append(buf, static_cast<size_t>(n));
            const size_t end = in.find("\r\n\r\n");
            if (end != std::string::npos && want == std::string::npos) {
                size_t length = 0;
                for (const char* key : {"Content-Length: ", "content-length: "}) {
                    const size_t at = in.find(key);
                    // Both keys are 16 characters long; a match past the head is ignored.
                    if (at != std::string::npos && at < end) length = std::stoul(in.substr(at + 16));
                }
                want = end + 4 + length;
            }
        }
        std::string out;
        {
            // The lock ends before reply_ runs, so a callback may call requests() without
            // deadlock.
            std::lock_guard lock(mutex_);
            requests_.push_back(in);
        }
        out = reply_(in);
        if (out.empty()) {
            std::lock_guard lock(mutex_);
            // Left open until the destructor, so the client sees neither data nor a close.
            held_.push_back(c);
            return;
        }
        (void)::send(c, out.data(), out.size(), MSG_NOSIGNAL);
        ::close(c);
    }

    Reply reply_;
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<int> held_;
    std::vector<std::thread> served_;
    std::thread thread_;
};

}  // namespace test_support
