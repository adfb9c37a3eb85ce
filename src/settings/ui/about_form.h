#pragma once
#include <memory>
#include <string>

#include "imaging/image.h"
#include "platform/label.h"
#include "platform/paint_box.h"
#include "platform/window.h"

// The about box: the product's picture (a plain panel when the saver pak holds none) and
// "Version " + the program's version; a click anywhere closes it.
class TForm_About {
 public:
  // The picture is the preview picture of the saver pak at `saverPakPath`.
  TForm_About(platform::Window* owner, const std::string& saverPakPath);
  TForm_About(const TForm_About&) = delete;
  TForm_About& operator=(const TForm_About&) = delete;

  int ShowModal() { return window_->ShowModal(); }
  platform::Window& Form() { return *window_; }

  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::PaintBox> Image_About;
  std::unique_ptr<platform::Label> Label_VersionNumber;

 private:
  void LoadPicture(const std::string& saverPakPath);
  void Image_AboutPaint(platform::PaintSurface& surface);
  void FormClick();

  cImage picture_;
};
