#pragma once
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "main_loop_pump.h"
#include "platform/gtk/toolkit_gtk.h"
#include "platform/paint_surface.h"

// A test on the X display that xvfb-run gives it, with the GTK toolkit open and installed.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    toolkit_ = platform::gtk::OpenToolkit();
    ASSERT_NE(toolkit_, nullptr) << "no display: run under xvfb-run";
    platform::SetToolkit(toolkit_.get());
  }
  void TearDown() override { platform::SetToolkit(nullptr); }

  platform::Toolkit& Kit() { return *toolkit_; }

  // Runs an X client command (xdotool), then lets its events arrive.
  static void Run(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

 private:
  std::unique_ptr<platform::Toolkit> toolkit_;
};

// What the screen shows, read back from the root window.
class Screenshot {
 public:
  // Saved as NAME.png when SAVERHOST_SCREENSHOT_DIR names a folder, for a person to look at.
  explicit Screenshot(const char* name) {
    GdkWindow* root = gdk_get_default_root_window();
    pixbuf_ = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root),
                                         gdk_window_get_height(root));
    if (const char* dir = std::getenv("SAVERHOST_SCREENSHOT_DIR"); dir && pixbuf_) {
      std::string path = std::string(dir) + "/" + name + ".png";
      gdk_pixbuf_save(pixbuf_, path.c_str(), "png", nullptr, nullptr);
    }
  }
  ~Screenshot() {
    if (pixbuf_) g_object_unref(pixbuf_);
  }
  Screenshot(const Screenshot&) = delete;
  Screenshot& operator=(const Screenshot&) = delete;

  bool Taken() const { return pixbuf_ != nullptr; }
  platform::Rgb At(int x, int y) const {
    const guchar* p = gdk_pixbuf_get_pixels(pixbuf_) + y * gdk_pixbuf_get_rowstride(pixbuf_) +
                      x * gdk_pixbuf_get_n_channels(pixbuf_);
    return (platform::Rgb(p[0]) << 16) | (platform::Rgb(p[1]) << 8) | p[2];
  }
  // How many pixels of the rectangle satisfy the test.
  template <typename Test>
  int Count(const platform::Rect& r, Test test) const {
    int count = 0;
    for (int y = r.top; y < r.top + r.height; ++y) {
      for (int x = r.left; x < r.left + r.width; ++x) count += test(At(x, y)) ? 1 : 0;
    }
    return count;
  }

 private:
  GdkPixbuf* pixbuf_ = nullptr;
};
