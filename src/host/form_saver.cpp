// The saver window's rules: input that ends the saver, the sleep notice, the close check and
// the base error line.
#include "host/form_saver.h"

#include <cstdlib>
#include <ctime>

#include "foundation/log.h"
#include "foundation/screen_saver_password.h"
#include "host/saver_queries.h"
#include "platform/toolkit.h"
#include "platform/virtual_keys.h"

TForm_Saver::TForm_Saver() : runMode(GetStartupState().mode) {
  // Seeds std::rand once per window from the current time in seconds.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  platform::Toolkit& toolkit = platform::GetToolkit();
  window_ = toolkit.CreateWindow(nullptr, platform::WindowBorder::None);
  window_->SetBackground(platform::kBlack);
  window_->SetBounds({0, 0, 514, 348});
  PaintBox_Main = toolkit.CreatePaintBox(*window_, {0, 0, 514, 348});
  PaintBox_Main->SetBackground(platform::kBlack);
  PaintBox_Main->SetEnabled(false);
  PaintBox_Main->SetPaintHandler([this](platform::PaintSurface& s) { PaintBox_MainPaint(s); });
  ErrorTimer = toolkit.CreateTimer();
  ErrorTimer->SetInterval(kMarqueeInterval);
  ErrorTimer->SetEnabled(false);
  ErrorTimer->SetHandler([this] { ErrorTimerTimer(); });
  power_ = toolkit.WatchPowerEvents();
  power_->SetSuspendHandler([this] { OnSuspend(); });
  window_->SetPointerMotionHandler([this](platform::Point p) { return OnPointerMotion(p); });
  window_->SetButtonDownHandler([this](platform::MouseButton b) { return OnButtonDown(b); });
  window_->SetKeyDownHandler([this](unsigned key) { return OnKeyDown(key); });
  // FormCloseQuery may refuse the close; the application loop is asked to quit only when it
  // accepts.
  window_->SetCloseHandler([this] {
    if (!FormCloseQuery()) return false;
    platform::GetToolkit().App().Quit();
    return true;
  });
  // Input ends a full-screen saver, not the desktop's close command.
  window_->SetCloseCommandHandler([this] { return runMode != RunMode::FullScreen; });
  if (runMode == RunMode::Preview) window_->SetEnabled(false);
  // A window embedded in a hack's window lives inside that window, so only a free full-screen
  // window is kept above the others.
  if (runMode == RunMode::FullScreen && !GetStartupState().hackWindow) window_->SetStayOnTop(true);
}

TForm_Saver::~TForm_Saver() = default;

void TForm_Saver::FormShow() {
  // Read at show time because FormCloseQuery relies on it to decide whether to ask for the
  // password.
  passwordProtected = IsPasswordProtected();
  startCursor = platform::GetToolkit().GetScreen().PointerPosition();
  if (ExitRulesApply()) UpdatePointer(true);
}

bool TForm_Saver::ExitRulesApply() const {
  // All four must hold: while closing, during the password check, outside full screen or inside a
  // hack's window, input never ends the saver.
  return !closing && runMode == RunMode::FullScreen && !verifyingPassword &&
         !GetStartupState().hackWindow;
}

void TForm_Saver::UpdatePointer(bool hidden) {
  // pointerHidden_ starts empty, so the first call always sets the pointer; later calls with the
  // same value do nothing.
  if (pointerHidden_ == hidden) return;
  pointerHidden_ = hidden;
  window_->SetPointer(hidden ? platform::PointerShape::Hidden : platform::PointerShape::Default);
}

bool TForm_Saver::OnPointerMotion(platform::Point screen) {
  // Runs on every motion, so the pointer reappears once the exit rules stop applying, such as
  // while the password check runs.
  UpdatePointer(ExitRulesApply());
  if (!ExitRulesApply()) return false;
  // With startCursor (100,100) and a threshold of 8, a move to (108,92) is ignored, while
  // (109,100) goes on to end the saver.
  if (std::abs(screen.x - startCursor.x) <= moveThreshold &&
      std::abs(screen.y - startCursor.y) <= moveThreshold) {
    return false;
  }
  if (HandleMouseInput()) {
    // The derived window took the motion, so later moves are measured from here rather than from
    // the first position.
    startCursor = screen;
    return true;
  }
  Close();
  return true;
}

bool TForm_Saver::OnButtonDown(platform::MouseButton) {
  if (!ExitRulesApply()) return false;
  if (!HandleMouseInput()) Close();
  return true;
}

bool TForm_Saver::OnKeyDown(unsigned key) {
  if (!ExitRulesApply()) return false;
  // A key ends the saver unless interaction is allowed and the derived window takes the key.
  if (IsInteractionAllowed() && HandleKeyInput(key)) return true;
  Close();
  return false;
}

void TForm_Saver::OnSuspend() {
  LogMessage(LOG_TRACE1, "TForm_Saver::WndProc - received PBT_APMSUSPEND, exiting screensaver.");
  if (runMode == RunMode::FullScreen) Close();
}

bool TForm_Saver::FormCloseQuery() {
  // A close request that arrives while a close is in progress passes straight through, without a
  // second password check.
  if (closing) return true;
  closing = true;
  UpdatePointer(false);
  // Only a password-protected full-screen saver goes on to the check; every other close is
  // accepted at once.
  if (runMode != RunMode::FullScreen || !passwordProtected) return true;
  verifyingPassword = true;
  const bool accepted = VerifyScreenSaverPassword(*window_);
  verifyingPassword = false;
  if (accepted) return true;
  // After a refused password, the pointer's current position becomes the new start, so it does not
  // end the saver again at once; clearing closing makes the exit rules apply again.
  startCursor = platform::GetToolkit().GetScreen().PointerPosition();
  closing = false;
  return false;
}

bool VerifyScreenSaverPassword(platform::Window&) {
  return true;
}

std::string TForm_Saver::JoinErrorLine(const std::optional<std::string>& text) const {
  // An empty text counts as none: prefix "Module" with "down" gives "Module: down", with "" gives
  // "Module", and an empty prefix with "down" gives "down".
  const bool hasText = text && !text->empty();
  if (hasText && !errorPrefix.empty()) return errorPrefix + ": " + *text;
  if (!hasText) return errorPrefix;
  return *text;
}

void TForm_Saver::ShowError(const std::optional<std::string>& text) {
  errorShown = true;
  ErrorTimer->SetEnabled(true);
  errorText = JoinErrorLine(text);
}

void TForm_Saver::ErrorTimerTimer() {
  const int width = PaintBox_Main->Bounds().width;
  // The first tick after ShowError places the line at the box's right edge.
  if (marqueeX == kMarqueeStart) marqueeX = width;
  // The paint handler draws the line at marqueeX on a freshly filled box, which also erases
  // the columns the line leaves behind.
  errorDrawX_ = marqueeX;
  PaintBox_Main->Invalidate();
  marqueeX -= kMarqueeStep;
  // errorTextWidth_ comes from the last paint and is 0 before it. With a width of 514 and a
  // 200-pixel line, the line restarts at 514 once marqueeX drops below -200.
  if (marqueeX + errorTextWidth_ < 0) {
    marqueeX = width;
    OnMarqueeWrapped();
  }
}

void TForm_Saver::PaintBox_MainPaint(platform::PaintSurface& surface) {
  // Nothing is drawn before ShowError or before the first tick has placed the line.
  if (!errorShown || marqueeX == kMarqueeStart) return;
  const platform::TextStyle style{kErrorColour, true};
  errorTextWidth_ = surface.DrawText(errorDrawX_, 0, errorText, style).width;
}
