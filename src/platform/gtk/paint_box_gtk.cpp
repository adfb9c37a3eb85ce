// Paint boxes: their owner paints them through a cairo surface; a left click reaches it too.
#include "platform/gtk/paint_box_gtk.h"

#include "platform/gtk/cairo_surface.h"

namespace platform::gtk {

PaintBoxGtk::PaintBoxGtk(platform::Control& parent, const Rect& bounds)
    : ControlGtk(parent, bounds) {
  Hold(area_);
  area_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) { return Draw(cr); });
  // The drawing area has a window of its own, so it takes the clicks itself.
  area_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  area_.signal_button_release_event().connect([this](GdkEventButton* event) {
    if (event->button != 1 || !click_) return false;
    auto click = click_;  // the handler may replace itself
    click();
    return true;
  });
}

void PaintBoxGtk::SetBackground(Rgb colour) {
  background_ = colour;
  area_.queue_draw();
}

void PaintBoxGtk::SetPaintHandler(std::function<void(PaintSurface&)> handler) {
  paint_ = std::move(handler);
  area_.queue_draw();
}

bool PaintBoxGtk::Draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  CairoSurface surface(cr);
  surface.FillRect({0, 0, area_.get_allocated_width(), area_.get_allocated_height()}, background_);
  if (paint_) paint_(surface);
  return true;
}

}  // namespace platform::gtk
