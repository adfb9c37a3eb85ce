// The about box.
#include "settings/ui/about_form.h"

#include "foundation/paths.h"
#include "foundation/version.h"
#include "pak/pak_saver.h"
#include "platform/toolkit.h"

namespace {

// The window, the paint box and the fitted picture all share this size, and the version line sits
// 28 pixels above its bottom edge.
constexpr int kWidth = 400, kHeight = 300;
// The picture's own green, readable on light and dark pictures alike.
constexpr platform::Rgb kVersionColour = 0x00A000;
constexpr platform::Rgb kPlainBackground = 0xF0F0F0;

}  // namespace

// The window is centred on the monitor: for a 1920×1080 screen the left edge is (1920−400)/2 = 760
// and the top is (1080−300)/2 = 390. A click on the picture, a click on the label and a button
// press anywhere on the window all go through FormClick, so the box closes wherever it is clicked.
TForm_About::TForm_About(platform::Window* owner, const std::string& saverPakPath) {
  platform::Toolkit& toolkit = platform::GetToolkit();
  window_ = toolkit.CreateWindow(owner, platform::WindowBorder::Dialog);
  window_->SetTitle("About");
  const platform::Size screen = toolkit.GetScreen().MonitorSize();
  window_->SetBounds({(screen.width - kWidth) / 2, (screen.height - kHeight) / 2, kWidth, kHeight});
  Image_About = toolkit.CreatePaintBox(*window_, {0, 0, kWidth, kHeight});
  Image_About->SetBackground(kPlainBackground);
  Image_About->SetPaintHandler([this](platform::PaintSurface& s) { Image_AboutPaint(s); });
  Image_About->SetClickHandler([this] { FormClick(); });
  Label_VersionNumber = toolkit.CreateLabel(*window_, {0, kHeight - 28, kWidth, 17});
  Label_VersionNumber->SetStyle({kVersionColour, true});
  Label_VersionNumber->SetText(std::string("Version ") + kSaverhostVersion);
  Label_VersionNumber->SetClickHandler([this] { FormClick(); });
  window_->SetButtonDownHandler([this](platform::MouseButton) {
    FormClick();
    return true;
  });
  // The picture is loaded last, once every control exists. If loading fails, the box still opens
  // as a plain panel.
  LoadPicture(saverPakPath);
}

void TForm_About::LoadPicture(const std::string& saverPakPath) {
  try {
    // Any exception from opening the pak, loading its preview or fitting the picture is caught
    // below, so no failure here leaves the constructor.
    cPakFile_Saver pak(saverPakPath, true);
    pak.Info().LoadPreview(ImageLoaderFor(picture_), UserCacheFolder());
    picture_.FitInto(kWidth, kHeight);
  } catch (...) {
    // Without a picture the box is a plain panel.
    picture_.FreeBits();
  }
}

// When there are no pixels, the paint box's background shows instead. For a version text 120
// pixels wide, the label goes to left (400−120)/2 = 140 with width 122. Because the label is only
// moved when its bounds differ, later paints leave it alone.
void TForm_About::Image_AboutPaint(platform::PaintSurface& surface) {
  if (picture_.pixels) picture_.Draw(surface, 0, 0);
  // Labels have no alignment of their own: the version line is centred once its width is known.
  const platform::Size text =
      surface.TextExtent(Label_VersionNumber->Text(), {kVersionColour, true});
  const platform::Rect centred{(kWidth - text.width) / 2, kHeight - 28, text.width + 2, 17};
  if (Label_VersionNumber->Bounds() != centred) Label_VersionNumber->SetBounds(centred);
}

void TForm_About::FormClick() {
  // Every click path ends here, and ShowModal then returns 1.
  window_->EndModal(1);
}
