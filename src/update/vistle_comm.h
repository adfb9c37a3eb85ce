#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "update/http_client.h"

// Carries out the update cycle's HTTP transfers one at a time: downloads into a local file and
// form uploads. Runs on the transfer thread; the UI thread reads the texts and counters and may
// call Cancel. Transfers never throw: they return 0, the last HTTP status, or -1.
class cVistleComm {
 public:
  // `logFile` is the download log that receives one line per transfer.
  explicit cVistleComm(std::string logFile);
  ~cVistleComm() = default;
  cVistleComm(const cVistleComm&) = delete;
  cVistleComm& operator=(const cVistleComm&) = delete;

  // HEAD, then GET into `localPath`. A failure leaves no file behind.
  int Download(const std::string& address, const std::string& localPath,
               const std::string& itemText);
  // POSTs the name=value lines as a form; no lines send an empty form.
  int Upload(const std::string& address, const std::vector<std::string>& formFields,
             const std::string& itemText);
  // From any thread: the transfer in progress fails at once, and so does every later one.
  void Cancel();

  std::string GetStatusText() const;
  std::string GetItemText() const;
  std::string GetErrorText() const;
  std::int32_t GetWorkPosition() const { return workPosition_; }
  std::int32_t GetWorkMax() const { return workMax_; }
  void ResetWork();
  bool IsCancelled() const { return cancelled_; }
  // Dial-up connections do not exist here, so the flag has nothing to ask about yet; it is kept
  // for the windows that set it.
  void SetAskBeforeHangUp(bool ask) { askBeforeHangUp_ = ask; }
  bool AskBeforeHangUp() const { return askBeforeHangUp_; }

 private:
  template <typename Steps>
  int Transfer(const char* verb, const std::string& address, const std::string& itemText,
               Steps steps);
  void SetText(std::string& text, const std::string& value);

  cHttpClient http_;
  std::string logFile_;
  mutable std::mutex textLock_;  // guards the three texts, held only while one is copied
  std::string itemText_;
  std::string statusText_;
  std::string errorText_;
  std::atomic<std::int32_t> workPosition_{0};
  std::atomic<std::int32_t> workMax_{0};
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> askBeforeHangUp_{false};
};

// Whether the computer is connected to a network.
bool IsOnline();
