#pragma once
// Helpers for tests that make pictures with ImageMagick and libjpeg's tools and read back
// what ImageMagick decodes from them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "imaging/bitmap.h"

using Bytes = std::vector<std::uint8_t>;

// The first of `tools` that is not a program on the PATH, or "" when all are.
inline std::string MissingTool(std::initializer_list<const char*> tools) {
  const char* path = std::getenv("PATH");
  for (const char* tool : tools) {
    std::istringstream folders(path == nullptr ? "" : path);
    bool found = false;
    for (std::string folder; !found && std::getline(folders, folder, ':');) {
      found = !folder.empty() && access((folder + "/" + tool).c_str(), X_OK) == 0;
    }
    if (!found) return tool;
  }
  return "";
}

// Skips the running test, saying which, when a tool it makes pictures with is not installed
// (scripts/setup installs them, so the build machines run these tests).
#define SKIP_WITHOUT_TOOLS(...)                                                          \
  do {                                                                                   \
    const std::string missing = MissingTool({__VA_ARGS__});                              \
    if (!missing.empty()) GTEST_SKIP() << "needs " << missing << ", which is not installed"; \
  } while (false)

// A fresh folder per test, removed afterwards.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "imaging-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs a tool command line built from fixed text and our own temp paths.
  static void Run(const std::string& command) {
    ASSERT_EQ(std::system((command + " 2>&1").c_str()), 0) << command;
  }

  static Bytes Output(const std::string& command) {
    Bytes out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    for (int c; (c = std::fgetc(pipe)) != EOF;) out.push_back(static_cast<std::uint8_t>(c));
    pclose(pipe);
    return out;
  }

  // Red, green, blue bytes, top row first, as ImageMagick decodes the file.
  static Bytes MagickRgb(const std::string& path) {
    return Output("convert '" + path + "' -depth 8 rgb:-");
  }

  static Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  static void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path dir_;
};

// Gives the bitmap zeroed pixels of this size and depth.
template <class Bitmap>
Bitmap& Blank(Bitmap& bitmap, std::int32_t width, std::int32_t height, std::uint16_t bitCount) {
  bitmap.header = MakeInfoHeader(width, height, bitCount, BI_RGB);
  EXPECT_TRUE(bitmap.AllocateBits());
  return bitmap;
}

// The bitmap's 24-bit rows as red, green, blue bytes, top row first.
inline Bytes Rgb24TopDown(const cBitmap& bitmap) {
  Bytes out;
  for (int y = bitmap.header.biHeight - 1; y >= 0; --y) {
    const std::uint8_t* row =
        bitmap.pixels + std::size_t{bitmap.rowStride} * static_cast<std::size_t>(y);
    for (int x = 0; x < bitmap.header.biWidth; ++x) {
      out.insert(out.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
  }
  return out;
}

// The drawable picture as red, green, blue bytes, top row first.
inline Bytes RgbOfArgb(const platform::Argb32Image& image) {
  Bytes out;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t word = image.words[static_cast<std::size_t>(y * image.stride / 4 + x)];
      out.insert(out.end(),
                 {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
                  static_cast<std::uint8_t>(word)});
    }
  }
  return out;
}
