#pragma once
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/wait_until.h"

// An HTTP server on 127.0.0.1 at a free port, run by the test itself. Handlers that stall wait
// on Hold() until the test ends or calls Release().
class TestServer {
 public:
  TestServer() { port_ = server.bind_to_any_port("127.0.0.1"); }
  ~TestServer() {
    Release();
    server.stop();
    if (thread_.joinable()) thread_.join();
  }
  // Call after the routes are set. Throws when the loop has not started within ten seconds.
  void Start() {
    // The socket already listens, so requests made before the loop runs just wait.
    thread_ = std::thread([this] { server.listen_after_bind(); });
    // stop() does nothing until the loop runs, so the destructor needs it running.
    if (!WaitUntil([this] { return server.is_running(); })) {
      throw std::runtime_error("the test server did not start");
    }
  }
  std::string Address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Blocks a handler until released.
  void Hold() {
    std::unique_lock guard(lock_);
    released_.wait(guard, [this] { return release_; });
  }
  void Release() {
    std::lock_guard guard(lock_);
    release_ = true;
    released_.notify_all();
  }

  httplib::Server server;

 private:
  int port_ = 0;
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable released_;
  bool release_ = false;
};

// A port on 127.0.0.1 that refuses connections: bound, never listening, kept while it lives.
class RefusingPort {
 public:
  RefusingPort() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~RefusingPort() { close(fd_); }
  std::string Address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};
