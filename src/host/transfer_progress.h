#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/window.h"

// What the content window shows while a download goes on after the user ended the saver: the
// process and activity lines and the overall progress of the update cycle.
class cTransferProgress {
 public:
  virtual ~cTransferProgress() = default;
  virtual void Show() = 0;
  virtual bool Visible() const = 0;
  virtual void SetProcessText(const std::string& text) = 0;
  virtual void SetActivityText(const std::string& text) = 0;
  virtual void SetProgress(int maximum, int position) = 0;
};

// Makes the progress view, owned by `owner`, whose cancel notifies `notifyForm`.
using TransferProgressFactory = std::function<std::unique_ptr<cTransferProgress>(
    platform::Window& owner, platform::Window& notifyForm)>;
// The program installs the download-progress dialog; without one the transfer finishes unseen.
void SetTransferProgressFactory(TransferProgressFactory factory);
const TransferProgressFactory& GetTransferProgressFactory();
