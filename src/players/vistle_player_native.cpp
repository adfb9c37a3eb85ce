// The native player: pictures and text drawn on a paint box, shown for the module's duration.
#include "players/vistle_player_native.h"

#include <stdexcept>

#include "platform/toolkit.h"
#include "players/player_timer.h"
#include "players/shown_file.h"

namespace {

enum : std::uint32_t { CONTENT_TEXT = 1, CONTENT_IMAGE = 2 };

[[noreturn]] void UnknownContentType() {
  throw std::runtime_error("Unknown content type received in Native player.");
}

}  // namespace

cVistlePlayer_Native::cVistlePlayer_Native(std::int32_t channel, cVistleIndex& index,
                                           std::int32_t finishCode,
                                           platform::NotifyTarget* hostWindow,
                                           platform::Control* parentControl)
    : cVistlePlayer(channel, index, finishCode, hostWindow, parentControl) {
  if (!parentControl) throw std::runtime_error("The picture has no place to show.");
  const platform::Rect parent = parentControl->Bounds();
  paintBox_ = platform::GetToolkit().CreatePaintBox(*parentControl,
                                                    {0, 0, parent.width, parent.height});
  paintBox_->SetBackground(platform::kBlack);
  paintBox_->SetPointer(platform::PointerShape::Hand);
  paintBox_->SetClickHandler([this] { OnClick(); });
  paintBox_->SetPaintHandler([this](platform::PaintSurface& surface) { OnPaint(surface); });
  durationTimer_ = NewPlayerTimer(0, [this] { OnTimer(); });
}

cVistlePlayer_Native::~cVistlePlayer_Native() {
  image_.reset();
  paintBox_.reset();
  durationTimer_.reset();
}

void cVistlePlayer_Native::Start(std::int32_t, std::uint8_t, bool) {
  StartShowTimer(*durationTimer_, mainRecord_ ? mainRecord_->data.duration : 0);
}

void cVistlePlayer_Native::Load() {
  switch (mainRecord_->data.contentType) {
    case CONTENT_TEXT:
      LoadText();
      break;
    case CONTENT_IMAGE:
      LoadImage();
      break;
    default:
      UnknownContentType();
  }
  paintBox_->Invalidate();
  cVistlePlayer::Load();
}

void cVistlePlayer_Native::LoadText() {
  cPakVistle* module = mainContent_->GetModule();
  // The text is the module's second variable; without one the text stays as it was.
  if (module->VariableCount() < 2) return;
  try {
    text_ = module->LoadVariable(1).value.str();
  } catch (const std::exception&) {
  }
}

void cVistlePlayer_Native::LoadImage() {
  image_ = std::make_unique<cImage>();
  image_->Load(0, IMAGE_UNKNOWN, ShownFilePath(*mainContent_));
}

void cVistlePlayer_Native::OnPaint(platform::PaintSurface& surface) {
  // Load refused any other content type; a paint must never throw into the toolkit.
  if (!mainRecord_) return;
  if (mainRecord_->data.contentType == CONTENT_TEXT) PaintText(surface);
  if (mainRecord_->data.contentType == CONTENT_IMAGE) PaintImage(surface);
}

void cVistlePlayer_Native::PaintText(platform::PaintSurface& surface) {
  surface.DrawText(0, 0, text_, {platform::kWhite, false});
}

void cVistlePlayer_Native::PaintImage(platform::PaintSurface& surface) {
  if (!image_) return;
  // Signed: a picture larger than the box is centred too and cut on all sides.
  const platform::Rect box = paintBox_->Bounds();
  const int x = (box.width - image_->header.biWidth) / 2;
  const int y = (box.height - image_->header.biHeight) / 2;
  image_->Draw(surface, x, y);
}

void cVistlePlayer_Native::OnTimer() {
  durationTimer_->SetEnabled(false);
  NotifyFinished();
}

void cVistlePlayer_Native::OnClick() {
  if (!hostWindow_ || !mainContent_ || !mainContent_->HasKeyBindings()) return;
  // Posted, not handled here: the window may replace this player while it acts on the key.
  hostWindow_->Post(platform::kNotifyKeyDown, mainContent_->GetModule()->GetKey(0).record.keyCode);
}
