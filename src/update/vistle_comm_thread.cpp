// cVistleCommThread: one transfer at a time on a worker thread, its end posted to the window.
#include "update/vistle_comm_thread.h"

cVistleCommThread::cVistleCommThread(std::string logFile)
    : comm_(std::make_unique<cVistleComm>(std::move(logFile))) {}

cVistleCommThread::~cVistleCommThread() {
  // The comm object must outlive the transfer that uses it.
  comm_->Cancel();
  Join();
}

bool cVistleCommThread::StartDownload(const std::string& address, const std::string& localPath,
                                      const std::string& itemText, platform::NotifyTarget* target,
                                      int code) {
  if (IsRunning()) return false;
  mode_ = 0;
  downloadAddress_ = address;
  localPath_ = localPath;
  itemText_ = itemText;
  window_ = target;
  comm_->ResetWork();  // the progress starts from nothing, not from the last transfer's end
  return Start(target, code);
}

bool cVistleCommThread::StartUpload(const std::string& address,
                                    const std::vector<std::string>* formFields,
                                    const std::string& itemText, platform::NotifyTarget* target,
                                    int code) {
  if (IsRunning()) return false;
  mode_ = 1;
  uploadAddress_ = address;
  formFields_ = formFields;
  itemText_ = itemText;
  window_ = target;
  comm_->ResetWork();  // the progress starts from nothing, not from the last transfer's end
  return Start(target, code);
}

void cVistleCommThread::Run() {
  try {
    static const std::vector<std::string> kNoFields;
    int result = mode_ == 0 ? comm_->Download(downloadAddress_, localPath_, itemText_)
                            : comm_->Upload(uploadAddress_, formFields_ ? *formFields_ : kNoFields,
                                            itemText_);
    if (result != 0) SetError(static_cast<std::uint32_t>(result));
  } catch (...) {
    // A transfer reports by its result; nothing may leave the thread.
  }
}

void cVistleCommThread::RequestStop() {
  comm_->Cancel();
  cThread::RequestStop();
}
