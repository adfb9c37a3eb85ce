// Painting pictures, rectangles and text with cairo and Pango.
#include "platform/gtk/cairo_surface.h"

#include <pangomm/fontdescription.h>
#include <pangomm/layout.h>

#include "platform/gtk/coloured_fixed.h"

namespace platform::gtk {
namespace {

// The small user-interface font: 11 pixels, as the original dialogs' 8-point sans serif.
Glib::RefPtr<Pango::Layout> LayoutFor(const Cairo::RefPtr<Cairo::Context>& cr,
                                      const std::string& text, const TextStyle& style) {
  // The layout is created on the context, so measuring and drawing use that context's font
  // settings.
  Glib::RefPtr<Pango::Layout> layout = Pango::Layout::create(cr);
  Pango::FontDescription font("Sans");
  // An absolute size is in device units: 11 pixels times PANGO_SCALE, not a point size, so the
  // height does not depend on screen resolution.
  font.set_absolute_size(11 * PANGO_SCALE);
  font.set_weight(style.bold ? Pango::WEIGHT_BOLD : Pango::WEIGHT_NORMAL);
  layout->set_font_description(font);
  layout->set_text(text);
  return layout;
}

}  // namespace

// Rejects a bad image without drawing. For example, with stride 40 and height 5, words must hold
// at least 200 bytes, which is 50 four-byte words.
bool CairoSurface::DrawImage(int x, int y, const Argb32Image& image) {
  // The words must hold every row the stride promises, or cairo would read past them.
  if (image.width <= 0 || image.height <= 0 || image.stride < Argb32Stride(image.width) ||
      image.words.size() * 4 < static_cast<std::size_t>(image.stride) * image.height) {
    return false;
  }
  // The cairo surface wraps the image's pixels in place and only reads them as a source, so the
  // image must outlive this local surface, which it does.
  Cairo::RefPtr<Cairo::ImageSurface> picture =
      Cairo::ImageSurface::create(const_cast<unsigned char*>(image.Bytes()), Cairo::FORMAT_ARGB32,
                                  image.width, image.height, image.stride);
  if (picture->get_status() != CAIRO_STATUS_SUCCESS) return false;
  // The save and restore pair puts the previous source and path back after the picture is painted.
  cr_->save();
  // The offset maps the picture's origin to (x, y), and the rectangle limits the fill to exactly
  // the picture's area.
  cr_->set_source(picture, x, y);
  cr_->rectangle(x, y, image.width, image.height);
  cr_->fill();
  cr_->restore();
  // Success means the target surface is not in an error state after the fill.
  return cr_->get_target()->get_status() == CAIRO_STATUS_SUCCESS;
}

void CairoSurface::FillRect(const Rect& rect, Rgb colour) {
  SetSourceColour(cr_, colour);
  cr_->rectangle(rect.left, rect.top, rect.width, rect.height);
  cr_->fill();
}

// Lays the text out with its top-left corner at (x, y) and returns the same pixel size that
// TextExtent reports for this text and style.
Size CairoSurface::DrawText(int x, int y, const std::string& text, const TextStyle& style) {
  Glib::RefPtr<Pango::Layout> layout = LayoutFor(cr_, text, style);
  SetSourceColour(cr_, style.colour);
  cr_->move_to(x, y);
  layout->show_in_cairo_context(cr_);
  int width = 0, height = 0;
  layout->get_pixel_size(width, height);
  return {width, height};
}

Size CairoSurface::TextExtent(const std::string& text, const TextStyle& style) {
  int width = 0, height = 0;
  // A throwaway layout with the same font as DrawText, so the measured size matches what gets
  // drawn.
  LayoutFor(cr_, text, style)->get_pixel_size(width, height);
  return {width, height};
}

}  // namespace platform::gtk
