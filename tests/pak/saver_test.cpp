// The saver pak and registry references in its texts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "foundation/errors.h"
#include "foundation/registry_store.h"
#include "imaging/bitmap_bytes.h"
#include "imaging/image.h"
#include "pak/pak_append.h"
#include "pak/pak_saver.h"
#include "pak_test_util.h"
#include "support/scoped_env.h"

namespace {

// A 2 x 2 24-bit Windows bitmap file.
std::vector<std::uint8_t> TinyBitmap() {
  return SolidBmp24(2, 2, {0x7F, 0x7F, 0x7F, 0});
}

// SetUp writes a registry value, writes a 5000-byte host program, builds a brand pak and appends
// it to the program, so every test opens a program with a pak behind it.
class SaverPakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // registryDir_ is an optional so the variable can be set in SetUp, after dir_ exists, and
    // reset in TearDown.
    registryDir_.emplace("SAVERHOST_REGISTRY_DIR", dir_.File("registry"));
    registry::Store().Write(registry::Root::LocalMachine, "Software\\Maker\\Saver", "Home",
                            registry::Value::String("http://127.0.0.1/home"));
    // Noise bytes stand in for the program image, so the appended pak starts at offset 5000.
    WriteAll(program_, host_);
    BuildSaverPak(dir_.File("brand.pak"));
    AppendPak(program_, dir_.File("brand.pak"));
  }
  void TearDown() override { registryDir_.reset(); }

  // The preview image is stored first so that its index can go into the info record, and the three
  // links cover a plain URL, a reference to a missing value and an upper-case reference to a real
  // one.
  void BuildSaverPak(const std::string& path) {
    cPakFile_Saver pak(path, false, 0, 2, PAK_READ_WRITE);
    cPakImage preview(&pak, false, PAK_NEW_INDEX);
    preview.FileName().text = "preview.bmp";
    preview.Record().imageType = 1;
    preview.SetImage(TinyBitmap());
    cPakSaverInfo& info = pak.Info();
    info.Text(1).text = "Daily Stars";
    info.Text(2).text = "Maker";
    info.Record().previewIndex = preview.Index();
    info.Save();
    cPakSettingsFXS settings(&pak, false);
    settings.Caption().text = "Daily Stars Settings";
    settings.LinkTarget(0).text = "http://127.0.0.1/";
    settings.LinkTarget(1).text = "<registry,Software\\Maker\\Saver,Missing>";
    settings.LinkTarget(2).text = "<REGISTRY,Software\\Maker\\Saver,Home>";
    settings.Record().links[2].rect = {256, 186, 335, 210};
    settings.Save();
  }

  TempFolder dir_;
  std::optional<ScopedEnv> registryDir_;
  std::string program_ = dir_.File("saverhost");
  std::vector<std::uint8_t> host_ = NoiseBytes(5000, 3);
};

// The pak is found behind the host bytes, which stay unchanged at the front of the program.
TEST_F(SaverPakTest, BrandedProgramOpensAsPakBehindItsImage) {
  cPakFile_Saver pak(program_, true);
  EXPECT_EQ(pak.PakStart(), 5000u);
  auto file = ReadAll(program_);
  EXPECT_TRUE(std::equal(host_.begin(), host_.end(), file.begin()));
  EXPECT_EQ(pak.Info().Title(), "Daily Stars");
  EXPECT_EQ(pak.Info().Company(), "Maker");
  EXPECT_EQ(Copy(pak.Info().Record().previewIndex), 1);
  cPakImage preview(&pak, true, 1);
  EXPECT_EQ(preview.FileName().str(), "preview.bmp");
  EXPECT_EQ(preview.Record().imageType, 1);
}

// A second AppendPak replaces the first pak instead of stacking, so the host stays 5000 bytes and
// the file is exactly host plus new pak.
TEST_F(SaverPakTest, BrandingAgainReplacesTheAppendedPak) {
  {
    cPakFile_Saver pak(dir_.File("second.pak"), false, 0, 2, PAK_READ_WRITE);
    pak.Info().Text(1).text = "Other";
    pak.Info().Save();
  }
  AppendPak(program_, dir_.File("second.pak"));
  EXPECT_EQ(HostLength(program_), 5000u);
  cPakFile_Saver pak(program_, true);
  EXPECT_EQ(pak.Info().Title(), "Other");
  EXPECT_EQ(ReadAll(program_).size(), 5000u + ReadAll(dir_.File("second.pak")).size());
}

// The preview is written beside the program, handed to the callback as a whole file at offset 0,
// and removed once the callback returns.
TEST_F(SaverPakTest, PreviewIsExtractedBesideTheProgramAndRemovedAfter) {
  cPakFile_Saver pak(program_, true);
  std::string seen;
  pak.Info().LoadPreview([&](std::uint32_t offset, std::uint8_t type, const std::string& path) {
    seen = path;
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(ReadAll(path), TinyBitmap());
  });
  EXPECT_EQ(seen, dir_.File("preview.bmp"));
  EXPECT_FALSE(std::filesystem::exists(seen));

  cImage image;
  // The same call drives a real image loader, which decodes the 2 x 2 bitmap.
  pak.Info().LoadPreview(ImageLoaderFor(image));
  EXPECT_EQ(Copy(image.header.biWidth), 2);
  EXPECT_EQ(Copy(image.header.biHeight), 2);
}

// A preview.bmp already beside the program is given to the callback as it is and is not removed
// afterwards.
TEST_F(SaverPakTest, ExistingPreviewFileIsUsedAndKept) {
  WriteAll(dir_.File("preview.bmp"), Bytes("users own file"));
  cPakFile_Saver pak(program_, true);
  std::vector<std::uint8_t> loaded;
  pak.Info().LoadPreview(
      [&](std::uint32_t, std::uint8_t, const std::string& path) { loaded = ReadAll(path); });
  EXPECT_EQ(loaded, Bytes("users own file"));
  EXPECT_EQ(ReadAll(dir_.File("preview.bmp")), Bytes("users own file"));
}

// References are resolved when the settings are loaded: a missing value gives an empty link, and
// an unset link stays empty.
TEST_F(SaverPakTest, SettingsLinksResolveRegistryReferences) {
  cPakFile_Saver pak(program_, true);
  cPakSettingsFXS settings(&pak, true);
  EXPECT_EQ(settings.Caption().str(), "Daily Stars Settings");
  EXPECT_EQ(settings.LinkTarget(0).str(), "http://127.0.0.1/");
  EXPECT_EQ(settings.LinkTarget(1).str(), "");  // missing value: no link
  EXPECT_EQ(settings.LinkTarget(2).str(), "http://127.0.0.1/home");
  EXPECT_EQ(Copy(settings.Record().links[2].rect.left), 256);
  EXPECT_EQ(settings.LinkTarget(3).str(), "");
  EXPECT_EQ(Copy(settings.Record().pictureIndex), PAK_NEW_INDEX);
  bool called = false;
  settings.LoadPicture([&](std::uint32_t, std::uint8_t, const std::string&) { called = true; });
  // pictureIndex is PAK_NEW_INDEX, meaning no picture, so LoadPicture calls nothing.
  EXPECT_FALSE(called);
  // Resolving changes only the memory copy.
  PakStringRef stored(settings.Record().links[2].target);
  pak.GetString(stored);
  EXPECT_EQ(stored.str(), "<REGISTRY,Software\\Maker\\Saver,Home>");
}

// A file with no pak behind it fails with the ERR_CORRUPT text followed by the path.
TEST_F(SaverPakTest, ProgramWithoutPakFailsWithCorruptText) {
  WriteAll(dir_.File("plain"), host_);
  ExpectError([&] { cPakFile_Saver pak(dir_.File("plain"), true); },
              ErrorText(ERR_CORRUPT) + " " + dir_.File("plain"));
}

// The Registry tag ignores case, and a missing value name still succeeds with the fallback, while
// a missing key or a malformed reference returns false.
TEST(ResolveRegistryString, Forms) {
  TempFolder dir;
  ScopedEnv registryDir("SAVERHOST_REGISTRY_DIR", dir.path());
  registry::Store().Write(registry::Root::LocalMachine, "Software\\A", "V",
                          registry::Value::String("value"));
  struct Case {
    const char* text;
    bool ok;
    const char* out;
  } cases[] = {
      {"plain text", true, "plain text"},
      {"<Registry,Software\\A,V>", true, "value"},
      {"<registry,Software\\A,Missing>", true, "fallback"},
      {"<registry,Software\\Nope,V>", false, "fallback"},
      {"<registry,Software\\A>", false, "fallback"},
      {"<registry,Software\\A,V", false, "fallback"},
      {"<registry", false, "fallback"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(cPakFile::ResolveRegistryString(c.text, "fallback", out, 300), c.ok) << c.text;
    EXPECT_EQ(out, c.out) << c.text;
  }
  std::string out;
  // A limit of 4 keeps three characters of "abcdef".
  cPakFile::ResolveRegistryString("abcdef", "", out, 4);
  EXPECT_EQ(out, "abc");
}

}  // namespace
