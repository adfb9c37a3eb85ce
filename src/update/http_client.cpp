// HTTP transfers on curl's multi interface, cancellable from another thread.
#include "update/http_client.h"

#include <curl/curl.h>

#include <exception>
#include <mutex>
#include <stdexcept>

namespace {

// The same list limits both the first request and every redirect target.
constexpr const char* kWebSchemes = "http,https";
constexpr long kMaxRedirects = 20;       // a redirect loop fails instead of spinning for ever
constexpr int kPollMilliseconds = 1000;  // Abort wakes the poll at once; this only bounds a wait

// curl's global setup runs exactly once for all clients, even when several are built on different
// threads at the same time.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL* Easy(void* handle) {
  return static_cast<CURL*>(handle);
}
CURLM* Multi(void* handle) {
  return static_cast<CURLM*>(handle);
}

}  // namespace

// What the callbacks of one request need.
struct cHttpClient::Request {
  cHttpClient* client;
  const Sink* sink;
  std::exception_ptr failure;  // thrown by the sink, passed on after the transfer
  bool connected = false;
  // Both counters start at -1, so the first report fires its event even when it says 0.
  std::int64_t announced = -1;
  std::int64_t reached = -1;
};

cHttpClient::cHttpClient() {
  InitCurlOnce();
  multi_ = curl_multi_init();
  easy_ = curl_easy_init();
  if (!multi_ || !easy_) throw std::runtime_error("Unable to start the HTTP client.");
}

cHttpClient::~cHttpClient() {
  curl_easy_cleanup(Easy(easy_));
  curl_multi_cleanup(Multi(multi_));
}

// The flag is set before the wakeup, so the woken poll loop sees it. The flag is never reset, so
// every later Perform fails at once as aborted.
void cHttpClient::Abort() {
  aborted_ = true;
  curl_multi_wakeup(Multi(multi_));
}

void cHttpClient::ResetStatus() {
  lastStatus_ = -1;
  lastStatusText_.clear();
}

// The checks run in a fixed order: the disconnected event first, then the sink's exception, then
// the abort, then curl's error, then the HTTP status. For example, a 404 answer completes without
// a curl error and throws "HTTP/1.1 404 Not Found".
void cHttpClient::Perform(Method method, const std::string& address, const std::string& body,
                          const Sink& sink) {
  // The request lives on this stack frame, and curl holds pointers to it; RunToEnd removes the
  // handle before returning, so those pointers are not used after this call.
  Request request{this, &sink, nullptr};
  Configure(request, method, address, body);
  int code = RunToEnd();
  if (request.connected && events_.disconnected) events_.disconnected();
  if (request.failure) std::rethrow_exception(request.failure);
  if (aborted_) throw std::runtime_error("The request was aborted.");
  if (code != CURLE_OK) {
    // curl's detailed message is used when it wrote one, and the generic text for the code is the
    // fallback.
    throw std::runtime_error(errorBuffer_[0] ? errorBuffer_
                                             : curl_easy_strerror(static_cast<CURLcode>(code)));
  }
  if (lastStatus_ < 200 || lastStatus_ > 299) throw std::runtime_error(lastStatusText_);
}

void cHttpClient::Configure(Request& request, Method method, const std::string& address,
                            const std::string& body) {
  CURL* easy = Easy(easy_);
  // Resetting clears the options of the last request but keeps its connections, so a kept-alive
  // connection can serve the next request.
  curl_easy_reset(easy);
  // The buffer is cleared so that an earlier request's message is not reported for this one.
  errorBuffer_[0] = '\0';
  curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kWebSchemes);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kWebSchemes);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  // curl is kept from using signals for its timeouts, which matters when several threads use curl.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &cHttpClient::OnHeader);
  // The header callback receives the client itself, because the status is stored on the client;
  // the other callbacks receive the per-request data.
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &cHttpClient::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request);
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &cHttpClient::OnPrerequest);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, &request);
  // curl calls the progress callback only while this option is 0.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &cHttpClient::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &request);
  switch (method) {
    case Method::Head:
      curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
      break;
    case Method::Get:
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
      break;
    case Method::Post:
      // An empty body still goes out as a form: Content-Length 0 and the form content type.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
      // The size is set before the copy, so curl copies exactly body.size() bytes, including any
      // zero bytes, and the body need not outlive this call.
      curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
      break;
  }
}

int cHttpClient::RunToEnd() {
  CURLM* multi = Multi(multi_);
  curl_multi_add_handle(multi, Easy(easy_));
  CURLMcode state = CURLM_OK;
  int running = 1;
  // Each round lets curl advance the transfer and then sleeps until there is socket activity, a
  // wakeup, or the end of the poll interval. The loop ends when nothing runs, curl fails, or Abort
  // is called.
  while (!aborted_) {
    state = curl_multi_perform(multi, &running);
    if (state != CURLM_OK || running == 0) break;
    state = curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    if (state != CURLM_OK) break;
  }
  // The code stays "aborted by callback" when the loop ended before curl posted its done message.
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  }
  // Removing an unfinished transfer closes its connection.
  curl_multi_remove_handle(multi, Easy(easy_));
  // An error of the multi interface is thrown only when no abort happened; after an abort, Perform
  // reports the abort instead.
  if (state != CURLM_OK && !aborted_) throw std::runtime_error(curl_multi_strerror(state));
  return result;
}

// curl calls this once per header line, and again for each response along a redirect chain. The
// last status line wins, so a 302 followed by a 200 leaves 200.
std::size_t cHttpClient::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* client = static_cast<cHttpClient*>(self);
  std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    std::size_t blank = line.find(' ');
    int status = 0;
    // The digits after the first space are read, so "HTTP/2 200" gives 200. Reading stops once the
    // number reaches 1000, which bounds a long run of digits at four of them.
    for (std::size_t i = blank == std::string::npos ? line.size() : blank + 1;
         i < line.size() && line[i] >= '0' && line[i] <= '9' && status < 1000; ++i) {
      status = status * 10 + (line[i] - '0');
    }
    client->lastStatus_ = status > 0 ? status : -1;  // an unreadable status line counts as none
    client->lastStatusText_ = line;
  }
  // Returning the full size tells curl the header was accepted.
  return size * count;
}

// An exception must not pass through curl's C code, so it is stored here, and Perform rethrows it
// after the transfer.
std::size_t cHttpClient::OnBody(char* data, std::size_t size, std::size_t count, void* opaque) {
  auto* request = static_cast<Request*>(opaque);
  try {
    // An empty sink throws the body away.
    if (*request->sink) (*request->sink)(data, size * count);
  } catch (...) {
    request->failure = std::current_exception();
    return 0;  // curl ends the transfer with a write error
  }
  return size * count;
}

int cHttpClient::OnProgress(void* opaque, std::int64_t dlTotal, std::int64_t dlNow, std::int64_t,
                            std::int64_t) {
  auto* request = static_cast<Request*>(opaque);
  const Events& events = request->client->events_;
  // workBegin fires only once the total is known (above 0) and whenever it changes; work fires on
  // every change of the byte count.
  if (dlTotal > 0 && dlTotal != request->announced) {
    request->announced = dlTotal;
    if (events.workBegin) events.workBegin(dlTotal);
  }
  if (dlNow != request->reached) {
    request->reached = dlNow;
    if (events.work) events.work(dlNow);
  }
  // Returning 0 lets the transfer go on.
  return 0;
}

// curl calls this just before a request is sent. The connected event fires once per Perform, even
// across redirects.
int cHttpClient::OnPrerequest(void* opaque, char*, char*, int, int) {
  auto* request = static_cast<Request*>(opaque);
  if (!request->connected) {
    request->connected = true;
    if (request->client->events_.connected) request->client->events_.connected();
  }
  return CURL_PREREQFUNC_OK;
}

std::string HostOfAddress(const std::string& address) {
  CURLU* url = curl_url();
  std::string host;
  char* part = nullptr;
  if (url &&
      curl_url_set(url, CURLUPART_URL, address.c_str(),
                   CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
      curl_url_get(url, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
    host = part;
  }
  // Both the string and the handle are freed on every path.
  curl_free(part);
  curl_url_cleanup(url);
  return host;
}
