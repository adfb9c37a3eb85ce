#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/thread.h"
#include "update/vistle_comm.h"

// Runs one transfer of the update cycle at a time on a worker thread and posts
// (code, result) to the starting window when it ends. One object serves a whole cycle.
class cVistleCommThread : public cThread {
 public:
  explicit cVistleCommThread(std::string logFile);
  ~cVistleCommThread() override;

  bool StartDownload(const std::string& address, const std::string& localPath,
                     const std::string& itemText, platform::NotifyTarget* target, int code);
  // `formFields` must live until the transfer's notification arrives.
  bool StartUpload(const std::string& address, const std::vector<std::string>* formFields,
                   const std::string& itemText, platform::NotifyTarget* target, int code);
  void Run() override;
  void RequestStop() override;

  // The window that the running or last transfer reports to.
  platform::NotifyTarget* Window() const { return window_; }
  cVistleComm& Comm() { return *comm_; }
  const cVistleComm& Comm() const { return *comm_; }

 private:
  std::uint8_t mode_ = 0;  // 0 download, 1 upload
  std::unique_ptr<cVistleComm> comm_;
  std::string downloadAddress_;
  std::string localPath_;
  std::string itemText_;
  std::string uploadAddress_;
  const std::vector<std::string>* formFields_ = nullptr;
  platform::NotifyTarget* window_ = nullptr;
};
