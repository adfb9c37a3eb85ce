/*
 * Declares the paint surface over a cairo context that draws pictures, rectangles and Pango text.
 * It holds a reference-counted handle, so the context stays alive as long as the surface does.
 */
#pragma once
#include <cairomm/context.h>

#include "platform/paint_surface.h"

namespace platform::gtk {

// Paints on a cairo context, with Pango for text.
class CairoSurface : public PaintSurface {
 public:
  explicit CairoSurface(const Cairo::RefPtr<Cairo::Context>& cr) : cr_(cr) {}
  bool DrawImage(int x, int y, const Argb32Image& image) override;
  void FillRect(const Rect& rect, Rgb colour) override;
  Size DrawText(int x, int y, const std::string& text, const TextStyle& style) override;
  Size TextExtent(const std::string& text, const TextStyle& style) override;

 private:
  Cairo::RefPtr<Cairo::Context> cr_;
};

}  // namespace platform::gtk
