/*
 * Stands in for a paint surface by appending each image, fill and text call to public vectors that
 * a test inspects afterwards, in call order. DrawText records the text and returns the same size
 * that TextExtent computes, so measured and drawn sizes agree. drawResult sets what DrawImage
 * reports.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/paint_surface.h"

// Records what is painted on it. Text is measured as 6 pixels a character, 13 high.
class FakePaintSurface : public platform::PaintSurface {
 public:
  struct Image {
    int x, y;
    platform::Argb32Image image;
  };
  struct Fill {
    platform::Rect rect;
    platform::Rgb colour;
  };
  struct Text {
    int x, y;
    std::string text;
    platform::TextStyle style;
  };

  bool DrawImage(int x, int y, const platform::Argb32Image& image) override {
    images.push_back({x, y, image});
    return drawResult;
  }
  void FillRect(const platform::Rect& rect, platform::Rgb colour) override {
    fills.push_back({rect, colour});
  }
  platform::Size DrawText(int x, int y, const std::string& text,
                          const platform::TextStyle& style) override {
    texts.push_back({x, y, text, style});
    return TextExtent(text, style);
  }
  platform::Size TextExtent(const std::string& text, const platform::TextStyle&) override {
    // The style is ignored: "abc" measures 18 by 13 in any font, so a test can work out expected
    // layouts by hand.
    return {static_cast<int>(text.size()) * 6, 13};
  }

  std::vector<Image> images;
  std::vector<Fill> fills;
  std::vector<Text> texts;
  bool drawResult = true;
};
