#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/close_saver_dialog.h"
#include "host/form_saver.h"
#include "imaging/image.h"
#include "platform/paint_box.h"
#include "platform/panel.h"
#include "platform/timer.h"
#include "update/ui/download_progress.h"

class cVistleManager;

// One screen area of the show: its panel (the player's parent), the paint box behind the player
// that shows the channel's error line, and that line's state.
struct ChannelSlot {
  bool exists = false;
  std::unique_ptr<platform::Panel> panel;
  std::unique_ptr<platform::PaintBox> paintBox;  // destroyed before its panel
  bool errorActive = false;
  std::string errorLine;
  int marqueeX = TForm_Saver::kMarqueeStart;
  int drawX = 0;
  int textWidth = 0;
};

// The window that shows content: in full screen it lays out the channels of the current edition,
// has the manager start content in each, shows load errors as scrolling lines, lets the user work
// with content when the saver is not secured, runs the commands content asks for, keeps a
// download alive after the saver was ended, and handles the notifications posted to it. In
// preview it paints the preview picture of the program file.
class TVistleSaver : public TForm_Saver {
 public:
  // The channel layout is designed for this space and scaled to the window.
  static constexpr int kDesignWidth = 800;
  static constexpr int kDesignHeight = 600;
  static constexpr platform::Rgb kChannelErrorColour = 0xFFFF00;
  // The close-saver dialog's confirmed answer; posted so the dialog is never destroyed inside
  // its own handler.
  static constexpr int kNotifyCloseSaver = 0x7000;
  static constexpr std::size_t kCommandSize = 512;

  TVistleSaver();
  ~TVistleSaver() override;

  bool HandleMouseInput() override { return interactive; }
  bool HandleKeyInput(unsigned key) override;
  void OnMarqueeWrapped() override {}
  bool OnPointerMotion(platform::Point screen) override;
  bool OnButtonDown(platform::MouseButton button) override;
  bool OnKeyDown(unsigned key) override;
  void FormShow() override;
  bool FormCloseQuery() override;

  // Shows the window and runs the first-show handling once.
  void Show();
  virtual bool IsTransferRunning();
  virtual void SetInteractive(bool on);
  virtual void PaintPreview(platform::PaintSurface& surface);
  virtual void LoadPreviewImage();
  virtual void StartContent();
  virtual void CreateChannelWindows(int width, int height, int designWidth, int designHeight);
  virtual void CreateChannelWindow(int channel, int width, int height, int designWidth,
                                   int designHeight);
  virtual void StartChannel(int channel);
  virtual void StartUpdate();
  virtual void OnNotify(int code, std::intptr_t argument);
  virtual void OnTransferFinished(std::int32_t result);
  virtual void CancelTransfer();
  virtual void OnChannelFinished(int channel);
  virtual void OnChannelMarqueeWrapped(int channel);
  virtual void RunCommand(const std::string& file, const std::string& parameters);
  virtual void ShowCloseSaverDialog();
  virtual void ContinueTransferAfterClose();
  virtual void SetChannelError(int channel, const std::string& text);
  virtual void ClearChannelError(int channel);
  void ErrorTimerTimer() override;
  void Timer_ExitTimer();
  void Timer_InteractiveTimer();

  // The bounds of a channel's rectangle (left, top, right, bottom in the design space) in a
  // window of width x height; a negative coordinate gives the whole window.
  static platform::Rect ChannelBounds(const std::int32_t rect[4], int width, int height,
                                      int designWidth, int designHeight);

  bool shown = false;
  bool interactive = false;
  std::unique_ptr<cCloseSaverDialog> closeSaverDialog;
  cImage previewImage;
  std::array<ChannelSlot, 8> channels;
  std::unique_ptr<platform::Timer> Timer_Exit;
  std::unique_ptr<platform::Timer> Timer_Interactive;
  // The progress dialog this window made when it closed with a transfer running.
  std::unique_ptr<TForm_DownloadProgress> progress;
  // The saver pak with the preview picture: the program file itself.
  std::string saverPakPath;
  // The program's .ini file, where the last command from content is recorded.
  std::string iniPath;

 protected:
  void PaintBox_MainPaint(platform::PaintSurface& surface) override;
  void PaintChannel(int channel, platform::PaintSurface& surface);
  // Keeps the window above everything unless the user works with the content (or a screen-saver
  // daemon owns the window).
  void ApplyStayOnTop();
  static cVistleManager* Manager();
  // Whether the user lets updates run by themselves (sync method 0).
  static bool UpdatesAutomatically();

  bool previewLoaded_ = false;
};
