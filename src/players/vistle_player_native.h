#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/vistle_player.h"
#include "imaging/image.h"
#include "platform/paint_box.h"
#include "platform/timer.h"

// Shows a picture or a line of text on a black paint box for the module's duration; a click
// acts as the module's first key binding.
class cVistlePlayer_Native : public cVistlePlayer {
 public:
  // Creates the paint box filling the parent and the duration timer.
  cVistlePlayer_Native(std::int32_t channel, cVistleIndex& index, std::int32_t finishCode,
                       platform::NotifyTarget* hostWindow, platform::Control* parentControl);
  ~cVistlePlayer_Native() override;

  std::int32_t GetType() override { return 1; }
  void Start(std::int32_t runCount, std::uint8_t sound, bool interactive) override;
  bool IsPlaying() override { return true; }
  void SetInteractive(bool interactive) override { paintBox_->SetEnabled(interactive); }
  platform::PaintBox* GetPaintBox() override { return paintBox_.get(); }
  void Load() override;
  bool CheckRequirements(VistleRecord*) override { return true; }
  std::string GetRequirementMessage(VistleRecord*) override { return {}; }

  virtual void LoadText();
  virtual void LoadImage();
  virtual void PaintText(platform::PaintSurface& surface);
  virtual void PaintImage(platform::PaintSurface& surface);
  virtual void OnTimer();
  virtual void OnClick();
  virtual void OnPaint(platform::PaintSurface& surface);

 private:
  std::unique_ptr<platform::PaintBox> paintBox_;
  std::unique_ptr<platform::Timer> durationTimer_;
  std::unique_ptr<cImage> image_;  // null for text content
  std::string text_;
};
