#pragma once
#include <functional>
#include <memory>

#include "platform/button.h"
#include "platform/label.h"
#include "platform/window.h"

// The small window shown while a program started from the saver runs: the saver stays active
// behind it, and answering it ends the saver and what it opened.
class cCloseSaverDialog {
 public:
  static constexpr const char* kText =
      "You have accessed a web site or another program from your screensaver. The screensaver "
      "must remain active in order for this feature to work properly. When you are finished, "
      "press the OK button to close the screensaver and any windows it opened. Your screensaver "
      "cannot run again until you have closed this window.";
  static constexpr const char* kQuestion =
      "Closing this window will close any windows opened by the screensaver. Are you sure you "
      "want to proceed?";
  static constexpr const char* kQuestionCaption = "Close Screensaver";

  // `closeOwner` runs (later, never inside this dialog's handlers) when the user confirms.
  explicit cCloseSaverDialog(std::function<void()> closeOwner);
  bool Visible() const { return window_->Visible(); }
  platform::Window& Form() { return *window_; }
  // OK or the close box: asks whether to close the saver.
  void Confirm();

 private:
  std::function<void()> closeOwner_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::Label> Static_Text;
  std::unique_ptr<platform::Button> Button_OK;
};

// Shows the dialog; none when it cannot be made.
std::unique_ptr<cCloseSaverDialog> CreateCloseSaverDialog(std::function<void()> closeOwner);
