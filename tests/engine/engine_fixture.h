#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/vistle_index.h"
#include "pak/pak_file.h"
#include "pak/pak_saver.h"
#include "settings/vistle_settings.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

// A field of a packed record as a value: gtest takes its arguments by reference, and a
// reference to an unaligned field is not allowed.
template <typename T>
T Copy(T value) {
  return value;
}

// A fresh temp folder per test, a private registry store and settings whose content folder is
// "content" inside it.
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_ / "registry");
    std::filesystem::create_directories(folder_ / "content");
    registryDir_.emplace("SAVERHOST_REGISTRY_DIR", (folder_ / "registry").string());
    const std::string saver = Path("saver.pak");
    {
      cPakFile_Saver pak(saver, false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
      cPakFile::SetString(pak.Info().Text(1), "Engine Test");
      cPakFile::SetString(pak.Info().Text(2), "Test Makers");
      pak.Info().Save();
    }
    settings_ = std::make_unique<cVistleSettings>(saver);
    settings_->vistleDir = Path("content");
  }
  void TearDown() override {
    settings_.reset();
    registryDir_.reset();
    temp_.Empty();
  }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  // A new empty pak in the test folder, open for writing.
  std::unique_ptr<cPakFile> NewPak(const std::string& name) const {
    return std::make_unique<cPakFile>(Path(name), false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
  }
  std::string ContentPath(const std::string& name) const {
    return (folder_ / "content" / name).string();
  }

  TempFolder temp_;
  const std::filesystem::path folder_{temp_.path()};
  std::optional<ScopedEnv> registryDir_;
  std::unique_ptr<cVistleSettings> settings_;
};

// An index over a new data pak.
class IndexFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    pak_ = NewPak("data.pak");
    index_ = std::make_unique<cVistleIndex>(pak_.get(), false);
  }
  void TearDown() override {
    index_.reset();
    pak_.reset();
    EngineFixture::TearDown();
  }

  std::unique_ptr<cPakFile> pak_;
  std::unique_ptr<cVistleIndex> index_;
};
