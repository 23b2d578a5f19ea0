/*
 * A one-thread HTTP server on a loopback port: the constructor binds, listens and starts Run,
 * which handles one accepted connection at a time until the stop pipe turns readable. Tests
 * register responses with Serve and read back request heads and paths, and all of these are shared
 * with the server thread under mutex_. A stalling response keeps that thread in
 * WaitUntilClientLeaves, so no other connection is accepted until that client leaves or the
 * destructor signals.
 */
#include "tests/app/update/support/http_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <stdexcept>

namespace tastrel::testing {
namespace {

// Keeps only the first slash of each run, so "//upgrade//a.zip" becomes "/upgrade/a.zip";
// registered paths and requested targets both pass through here, so they match despite doubled
// slashes.
std::string CollapseSlashes(const std::string& path) {
    std::string collapsed;
    for (char c : path) {
        if (c == '/' && !collapsed.empty() && collapsed.back() == '/') continue;
        collapsed += c;
    }
    return collapsed;
}

bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL makes a send to a client that already hung up fail with an error instead of
        // raising SIGPIPE in the test process; a short send loops on the remaining bytes.
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        default: return "Status";
    }
}

int LoopbackSocket(sockaddr_in& address) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket");
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname then writes the chosen one back into
    // address for the caller.
    address.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("bind");
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return fd;
}

}  // namespace

HttpTestServer::HttpTestServer() {
    sockaddr_in address;
    listener_ = LoopbackSocket(address);
    port_ = ntohs(address.sin_port);
    if (listen(listener_, 16) != 0 || pipe2(stop_pipe_, O_CLOEXEC) != 0) throw std::runtime_error("listen");
    thread_ = std::thread([this] { Run(); });
}

HttpTestServer::~HttpTestServer() {
    const char stop = 'x';
    (void)!write(stop_pipe_[1], &stop, 1);
    thread_.join();
    close(listener_);
    close(stop_pipe_[0]);
    close(stop_pipe_[1]);
}

int HttpTestServer::UnusedPort() {
    sockaddr_in address;
    const int fd = LoopbackSocket(address);
    close(fd);  // bound but never listening: connections to it are refused
    return ntohs(address.sin_port);
}

void HttpTestServer::Serve(const std::string& path, TestResponse response) {
    std::lock_guard lock(mutex_);
    // Prefixing "/" turns "upgrade/version" into "/upgrade/version", the form a request target
    // takes; serving the same path again replaces its response.
    responses_[CollapseSlashes("/" + path)] = std::move(response);
}

std::string HttpTestServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::vector<std::string> HttpTestServer::RequestHeads() const {
    std::lock_guard lock(mutex_);
    return heads_;
}

std::vector<std::string> HttpTestServer::RequestedPaths() const {
    std::lock_guard lock(mutex_);
    return paths_;
}

bool HttpTestServer::WaitForStalls(int count) {
    std::unique_lock lock(mutex_);
    // stalls_ only grows, so count is the total number of stalls since the server started; returns
    // false if ten seconds pass first.
    return stalled_.wait_for(lock, std::chrono::seconds(10), [&] { return stalls_ >= count; });
}

void HttpTestServer::Run() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents != 0) return;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        HandleConnection(client);
        close(client);
    }
}

void HttpTestServer::HandleConnection(int client) {
    std::string head;
    char buffer[4096];
    // Reads until the blank line that ends the head; any request body is left unread, and a client
    // that closes first gets no response and is not recorded.
    while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    std::istringstream first_line(head.substr(0, head.find("\r\n")));
    std::string method;
    std::string target;
    first_line >> method >> target;
    target = CollapseSlashes(target);

    TestResponse response{.body = "not found", .status = 404};
    {
        std::lock_guard lock(mutex_);
        heads_.push_back(head);
        paths_.push_back(target);
        if (const auto found = responses_.find(target); found != responses_.end()) response = found->second;
    }

    std::string header = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
    if (response.announce_length) header += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    if (!response.location.empty()) header += "Location: " + response.location + "\r\n";
    header += "Connection: close\r\n\r\n";
    if (!SendAll(client, header.data(), header.size())) return;

    std::size_t to_send = response.body.size();
    // When both limits are set the smaller wins; for example, a 1000-byte body with close_after
    // 800 sends 800 bytes, and returning lets Run close the socket while Content-Length still
    // announces 1000.
    if (response.close_after) to_send = std::min(to_send, *response.close_after);
    if (response.stall_after) to_send = std::min(to_send, *response.stall_after);
    if (!SendAll(client, response.body.data(), to_send)) return;
    if (response.stall_after) WaitUntilClientLeaves(client);
}

void HttpTestServer::WaitUntilClientLeaves(int client) {
    {
        std::lock_guard lock(mutex_);
        ++stalls_;
    }
    stalled_.notify_all();
    char buffer[256];
    for (;;) {
        pollfd fds[2] = {{client, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents != 0) break;
        if (recv(client, buffer, sizeof buffer, 0) <= 0) break;
    }
}

}  // namespace tastrel::testing
