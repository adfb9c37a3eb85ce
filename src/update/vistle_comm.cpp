// cVistleComm: the update cycle's downloads and uploads, one at a time.
#include "update/vistle_comm.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "foundation/file.h"
#include "foundation/file_finder.h"
#include "foundation/log.h"
#include "platform/system_query.h"

namespace {

// Negative counts become 0 and counts above INT32_MAX are capped; a 3221225472-byte count is
// stored as 2147483647, so the atomic counters never wrap.
std::int32_t Clamp32(std::int64_t count) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(count, 0, std::numeric_limits<std::int32_t>::max()));
}

// {"a=1", "b=2"} gives "a=1&b=2" and an empty list gives an empty body; the fields are joined
// exactly as given, with nothing escaped.
std::string JoinFields(const std::vector<std::string>& fields) {
  std::string body;
  for (const std::string& field : fields) {
    if (!body.empty()) body += '&';
    body += field;
  }
  return body;
}

}  // namespace

cVistleComm::cVistleComm(std::string logFile)
    : logFile_(std::move(logFile)), statusText_("Connecting to host...") {
  // The client's events write through SetText and the atomics, so the UI thread can read status
  // and progress while a transfer runs.
  http_.SetEvents({
      .connected = [this] { SetText(statusText_, GetItemText()); },
      .disconnected = [this] { SetText(statusText_, "Disconnected"); },
      .workBegin = [this](std::int64_t count) { workMax_ = Clamp32(count); },
      .work = [this](std::int64_t count) { workPosition_ = Clamp32(count); },
  });
}

void cVistleComm::SetText(std::string& text, const std::string& value) {
  // Every text read and write takes this lock, so a reader never sees a string while it is being
  // assigned.
  std::lock_guard guard(textLock_);
  text = value;
}

std::string cVistleComm::GetStatusText() const {
  std::lock_guard guard(textLock_);
  return statusText_;
}

std::string cVistleComm::GetItemText() const {
  std::lock_guard guard(textLock_);
  return itemText_;
}

std::string cVistleComm::GetErrorText() const {
  std::lock_guard guard(textLock_);
  return errorText_;
}

void cVistleComm::ResetWork() {
  // The two stores are separate, so a reader in between can see position 0 together with the old
  // maximum.
  workPosition_ = 0;
  workMax_ = 0;
}

void cVistleComm::Cancel() {
  // cancelled_ is never cleared, which is what makes every later transfer fail as well.
  cancelled_ = true;
  http_.Abort();
}

// Runs the steps of one transfer and turns their failure into the result code, the error text
// and the download log's line.
template <typename Steps>
int cVistleComm::Transfer(const char* verb, const std::string& address, const std::string& itemText,
                          Steps steps) {
  SetText(itemText_, itemText);
  SetText(errorText_, "");
  // Reset so that the status read after a failure belongs to this transfer.
  http_.ResetStatus();
  std::string failure;
  // Starts as true so that every exception path leaves it true; only a steps() call that returns
  // clears it.
  bool failed = true;
  try {
    steps();
    failed = false;
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "Unknown exception.";
  }
  // A failure reports the client's last HTTP status; a HEAD answered with 404 throws at the status
  // check and returns 404.
  int result = failed ? http_.LastStatus() : 0;
  std::string error = failed ? failure + " Host=" + HostOfAddress(address) : "";
  // Line breaks in the exception text become spaces, so the log entry stays on one line.
  std::replace_if(
      error.begin(), error.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  // Cancellation replaces whatever failure text was built.
  if (cancelled_) error = "User cancelled the operation.";
  SetText(errorText_, error);
  // The log line follows the result code rather than the failed flag.
  if (result == 0) {
    LogToFile(LOG_INFO, logFile_, (std::string(verb) + " success: " + itemText).c_str());
  } else {
    LogToFile(LOG_ERROR, logFile_,
              (std::string(verb) + " failed: " + itemText + ". " + error).c_str());
  }
  return result;
}

int cVistleComm::Download(const std::string& address, const std::string& localPath,
                          const std::string& itemText) {
  cFile file;
  bool created = false;
  int result = Transfer("Download", address, itemText, [&] {
    // HEAD goes first, so the local file is created only after the server answers 200.
    http_.Perform(cHttpClient::Method::Head, address, {}, {});
    if (http_.LastStatus() != 200) throw std::runtime_error(http_.LastStatusText());
    file.Create(localPath, FILE_ATTRIBUTE_NORMAL, 0);
    // Set only after Create returns, so a Create that throws leaves any existing file at localPath
    // alone.
    created = true;
    // Body chunks are written as they arrive, each size narrowed to 32 bits.
    http_.Perform(cHttpClient::Method::Get, address, {}, [&](const char* data, std::size_t size) {
      file.Write(data, static_cast<std::uint32_t>(size));
    });
  });
  // Closed on success and failure alike, and before any deletion.
  if (file.IsOpen()) file.Close();
  // Only a file this call created is deleted; a failure at HEAD leaves an earlier file at
  // localPath untouched.
  if (result != 0 && created) DeleteFileCode(localPath);
  return result;
}

int cVistleComm::Upload(const std::string& address, const std::vector<std::string>& formFields,
                        const std::string& itemText) {
  return Transfer("Upload", address, itemText, [&] {
    // The joined fields are the POST body; no body handler is passed, so the response content is
    // not kept.
    http_.Perform(cHttpClient::Method::Post, address, JoinFields(formFields), {});
  });
}

bool IsOnline() {
  return platform::GetSystemQuery().IsOnline();
}
