/*
 * Declares a paint box on a GTK drawing area: each draw fills it with the background colour, black
 * by default, then calls the paint handler, and a left-button release calls the click handler;
 * changing background or paint handler queues a redraw.
 */
#pragma once
#include <gtkmm/drawingarea.h>

#include <functional>

#include "platform/gtk/control_gtk.h"
#include "platform/paint_box.h"

namespace platform::gtk {

class PaintBoxGtk : public ControlGtk<platform::PaintBox> {
 public:
  PaintBoxGtk(platform::Control& parent, const Rect& bounds);
  void SetBackground(Rgb colour) override;
  void SetPaintHandler(std::function<void(PaintSurface&)> handler) override;
  void SetClickHandler(std::function<void()> handler) override { click_ = std::move(handler); }
  void Invalidate() override { area_.queue_draw(); }

 protected:
  Gtk::Widget& Inner() override { return area_; }

 private:
  bool Draw(const Cairo::RefPtr<Cairo::Context>& cr);

  Gtk::DrawingArea area_;
  Rgb background_ = kBlack;
  std::function<void(PaintSurface&)> paint_;
  std::function<void()> click_;
};

}  // namespace platform::gtk
