#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// One HTTP request at a time through curl's multi interface, so that Abort from another thread
// ends a request at once, even while the server sends nothing. Only http and https are spoken,
// also after a redirect.
class cHttpClient {
 public:
  enum class Method { Head, Get, Post };
  // Receives the transfer's events on the requesting thread.
  struct Events {
    std::function<void()> connected;
    std::function<void()> disconnected;
    std::function<void(std::int64_t)> workBegin;  // the announced byte count
    std::function<void(std::int64_t)> work;       // the bytes reached
  };
  // Takes the response body; may throw, which fails the request with that exception.
  using Sink = std::function<void(const char* data, std::size_t size)>;

  cHttpClient();
  ~cHttpClient();
  cHttpClient(const cHttpClient&) = delete;
  cHttpClient& operator=(const cHttpClient&) = delete;

  void SetEvents(Events events) { events_ = std::move(events); }
  // Sends one request; a POST sends `body` as a form. Throws std::runtime_error with the client's
  // message when the request fails or the answer lies outside 200-299; a sink's exception passes.
  void Perform(Method method, const std::string& address, const std::string& body,
               const Sink& sink);
  // Thread-safe: fails the request in progress and every later one.
  void Abort();
  bool Aborted() const { return aborted_; }
  // The number of the last status line read, -1 while none was read.
  int LastStatus() const { return lastStatus_; }
  // The last status line without its line break ("HTTP/1.1 404 Not Found").
  const std::string& LastStatusText() const { return lastStatusText_; }
  // Forgets the last status line, before a new transfer of the owner.
  void ResetStatus();

 private:
  struct Request;
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* request);
  static int OnProgress(void* request, std::int64_t dlTotal, std::int64_t dlNow, std::int64_t,
                        std::int64_t);
  static int OnPrerequest(void* request, char*, char*, int, int);
  void Configure(Request& request, Method method, const std::string& address,
                 const std::string& body);
  int RunToEnd();

  void* multi_ = nullptr;  // CURLM*
  void* easy_ = nullptr;   // CURL*, reused so that a kept-alive connection serves the next request
  std::atomic<bool> aborted_{false};
  Events events_;
  int lastStatus_ = -1;
  std::string lastStatusText_;
  char errorBuffer_[256] = {};
};

// Host name of an address, empty when it cannot be parsed.
std::string HostOfAddress(const std::string& address);
