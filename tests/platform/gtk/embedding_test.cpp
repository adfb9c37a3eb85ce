// A form embedded into a foreign X11 window that the test makes, as a preview host does.
#include <gtest/gtest.h>

#include "display_fixture.h"
#include "platform/gtk/form_gtk.h"
#include "platform/toolkit.h"

namespace {
constexpr auto kBorderless = platform::WindowBorder::None;
}  // namespace

// Last: Xlib's macros (None, Window, Bool) would break the headers above.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace {

// The host's side: its own connection to the display and a plain window on it.
class ForeignHost {
 public:
  ForeignHost() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 50, 60, 320, 240, 0, 0,
                                  0xFFFFFF);
    XMapWindow(display_, window_);
    XSync(display_, False);
  }
  ~ForeignHost() {
    if (display_) XCloseDisplay(display_);
  }
  ForeignHost(const ForeignHost&) = delete;
  ForeignHost& operator=(const ForeignHost&) = delete;

  ::Window Id() const { return window_; }
  bool Holds(::Window child) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, child, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    return parent == window_;
  }
  platform::Size SizeOf(::Window child) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, child, &attributes);
    return {attributes.width, attributes.height};
  }
  void Destroy() {
    XDestroyWindow(display_, window_);
    XSync(display_, False);
  }

 private:
  Display* display_;
  ::Window window_ = 0;
};

using Embedding = DisplayTest;

TEST_F(Embedding, AFormFillsItsHostAndTheProgramEndsWhenTheHostIsDestroyed) {
  ForeignHost host;
  ASSERT_NE(host.Id(), 0u);
  auto form = Kit().CreateWindow(nullptr, kBorderless);
  form->SetBackground(0x00A000);
  bool hostGone = false;
  form->SetHostDestroyedHandler([&] {
    hostGone = true;
    Kit().App().Quit();
  });
  ASSERT_TRUE(form->EmbedInto(host.Id()));

  auto& gtkForm = dynamic_cast<platform::gtk::FormGtk&>(*form);
  ::Window own = gdk_x11_window_get_xid(gtkForm.Toplevel().get_window()->gobj());
  ASSERT_TRUE(PumpUntil([&] {
    return host.Holds(own) && host.SizeOf(own) == platform::Size{320, 240};
  }));
  PumpPending();
  Screenshot shot("embedded_form");
  EXPECT_EQ(shot.At(50, 60), 0x00A000u);
  EXPECT_EQ(shot.At(50 + 319, 60 + 239), 0x00A000u);
  EXPECT_NE(shot.At(50 + 320, 60 + 240), 0x00A000u);

  // The loop runs until the host's end quits it; a guard timer bounds the wait.
  auto destroyer = Kit().CreateTimer();
  destroyer->SetInterval(50);
  destroyer->SetHandler([&] {
    destroyer->SetEnabled(false);
    host.Destroy();
  });
  destroyer->SetEnabled(true);
  auto guard = Kit().CreateTimer();
  guard->SetInterval(10000);
  guard->SetHandler([&] { Kit().App().Quit(); });
  guard->SetEnabled(true);
  Kit().App().Run();
  EXPECT_TRUE(hostGone);
  form.reset();  // the form's own window went with its host; ending it must not fault
  PumpPending();
}

TEST_F(Embedding, AWindowIdThatDoesNotExistIsRefused) {
  auto form = Kit().CreateWindow(nullptr, kBorderless);
  EXPECT_FALSE(form->EmbedInto(0));
  EXPECT_FALSE(form->EmbedInto(0x7FFFFFF0));
  EXPECT_FALSE(form->Visible());
}

}  // namespace
