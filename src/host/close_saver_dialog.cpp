// The close-saver dialog that stays up while a program started from the saver runs.
#include "host/close_saver_dialog.h"

#include <exception>

#include "foundation/log.h"
#include "platform/message_box.h"
#include "platform/toolkit.h"

namespace {

// The dialog's 221 x 77 dialog units in the toolkit's small font.
constexpr platform::Size kSize{332, 125};

}  // namespace

cCloseSaverDialog::cCloseSaverDialog(std::function<void()> closeOwner)
    : closeOwner_(std::move(closeOwner)) {
  platform::Toolkit& toolkit = platform::GetToolkit();
  window_ = toolkit.CreateWindow(nullptr, platform::WindowBorder::Dialog);
  window_->SetTitle(toolkit.App().Title());
  const platform::Size screen = toolkit.GetScreen().MonitorSize();
  // The window is centered on the monitor at the pixel size in kSize.
  window_->SetBounds({(screen.width - kSize.width) / 2, (screen.height - kSize.height) / 2,
                      kSize.width, kSize.height});
  Static_Text = toolkit.CreateLabel(*window_, {11, 10, 311, 72});
  Static_Text->SetWordWrap(true);
  Static_Text->SetText(kText);
  Button_OK = toolkit.CreateButton(*window_, {128, 89, 75, 23});
  Button_OK->SetCaption("OK");
  Button_OK->SetDefault(true);
  Button_OK->SetClickHandler([this] { Confirm(); });
  // The close box asks the same question as OK. Returning false keeps the window, so it disappears
  // only when its owner acts on a Yes.
  window_->SetCloseHandler([this] {
    Confirm();
    return false;  // only a confirmed answer ends it, through its owner
  });
  window_->SetStayOnTop(true);
  window_->SetVisible(true);
}

void cCloseSaverDialog::Confirm() {
  const int answer =
      platform::GetMessageBoxes().Show(window_.get(), kQuestionCaption, kQuestion,
                                       platform::MessageIcon::Information,
                                       platform::MessageButtons::YesNo);
  // On No, nothing happens and the dialog stays up.
  if (answer == platform::kIdYes) closeOwner_();
}

std::unique_ptr<cCloseSaverDialog> CreateCloseSaverDialog(std::function<void()> closeOwner) {
  try {
    // Failures while building the window are logged and turned into nullptr, so callers must check
    // the result.
    return std::make_unique<cCloseSaverDialog>(std::move(closeOwner));
  } catch (const std::exception& error) {
    LogMessage(LOG_ERROR, "The close-saver dialog cannot be shown: %s", error.what());
    return nullptr;
  }
}
