#pragma once
#include <memory>
#include <optional>
#include <string>

#include "host/startup_state.h"
#include "platform/paint_box.h"
#include "platform/power_events.h"
#include "platform/timer.h"
#include "platform/window.h"

// The base window of every screen-saver display: a borderless black form covering the screen
// (or filling the preview window). It owns the rules that do not depend on content: which input
// ends the saver, the machine's sleep notice, the close check, and a scrolling error line.
class TForm_Saver {
 public:
  // Pixels the pointer may move on either axis before the saver ends.
  static constexpr int kMoveThreshold = 8;
  // The error line moves this far every ErrorTimer tick.
  static constexpr int kMarqueeStep = 2;
  static constexpr unsigned kMarqueeInterval = 60;
  // marqueeX before the line has started: the next tick starts it at the right edge.
  static constexpr int kMarqueeStart = 99999;
  static constexpr platform::Rgb kErrorColour = platform::kOlive;

  TForm_Saver();
  virtual ~TForm_Saver();
  TForm_Saver(const TForm_Saver&) = delete;
  TForm_Saver& operator=(const TForm_Saver&) = delete;

  platform::Window& Form() { return *window_; }

  // The derived window takes a mouse event or key for itself, so it does not end the saver.
  virtual bool HandleMouseInput() { return false; }
  virtual bool HandleKeyInput(unsigned) { return false; }
  // The error line has left the left edge.
  virtual void OnMarqueeWrapped() {}

  // Starts the scrolling error line: the prefix, ": " and the text, or whichever exists.
  void ShowError(const std::optional<std::string>& text);
  // The window is shown for the first time: takes the password state and the pointer position.
  virtual void FormShow();
  // Every close request comes here first; false keeps the window open.
  virtual bool FormCloseQuery();
  // The input handlers of the window; true when the event went no further.
  virtual bool OnPointerMotion(platform::Point screen);
  virtual bool OnButtonDown(platform::MouseButton button);
  virtual bool OnKeyDown(unsigned key);
  // The machine is about to sleep.
  void OnSuspend();
  virtual void ErrorTimerTimer();

  // The rules that end the saver on input apply now.
  bool ExitRulesApply() const;
  // Asks the window to close, through the close handlers.
  void Close() { window_->Close(); }

  RunMode runMode;
  bool passwordProtected = false;
  bool verifyingPassword = false;
  platform::Point startCursor;
  int moveThreshold = kMoveThreshold;
  bool closing = false;
  bool errorShown = false;
  std::string errorPrefix;
  std::string errorText;
  int marqueeX = kMarqueeStart;
  // The window first: its controls go before it.
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::PaintBox> PaintBox_Main;
  std::unique_ptr<platform::Timer> ErrorTimer;

 protected:
  // The error line text with its prefix, as ShowError joins them.
  std::string JoinErrorLine(const std::optional<std::string>& text) const;
  // Hides the pointer while the exit rules apply and shows it otherwise.
  void UpdatePointer(bool hidden);
  virtual void PaintBox_MainPaint(platform::PaintSurface& surface);

  // Where the last tick placed the line; the paint box draws it there on a freshly filled
  // box, which also erases the columns the line leaves behind.
  int errorDrawX_ = 0;
  int errorTextWidth_ = 0;  // measured when the line is painted
  std::unique_ptr<platform::PowerEvents> power_;

 private:
  std::optional<bool> pointerHidden_;
};

// Passwords are checked by the desktop's own locker here, so the saver itself never refuses.
bool VerifyScreenSaverPassword(platform::Window& window);
