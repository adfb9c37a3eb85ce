// Content modules opened from their paks: files, variables, key bindings.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/vistle_content.h"
#include "engine/vistle_index.h"
#include "engine_fixture.h"
#include "pak/pak_vistle.h"
#include "pak/pak_vistle_file.h"

namespace {

namespace fs = std::filesystem;

// One file stored in the module pak: its name inside the pak and its raw bytes.
struct ModuleFile {
  std::string name, bytes;
};
// One key binding: the kind that LookupKey returns, the key code and the command text.
struct ModuleKey {
  std::uint8_t kind;
  std::uint32_t code;
  std::string command;
};

// Each test opens record 1 of the fixture's index, whose pak is "module.pak" in the content
// folder.
class ContentTest : public IndexFixture {
 protected:
  void SetUp() override {
    IndexFixture::SetUp();
    record_ = index_->NewRecord(1);
    cPakFile::SetString(record_->fileName, "module.pak");
  }
  void TearDown() override {
    // The record is released before the index it came from is torn down.
    record_.reset();
    IndexFixture::TearDown();
  }

  // Writes the module pak: each file goes in as a new index entry, then the key bindings are
  // added. The pak objects end with this call, before any content item opens it.
  void WriteModule(const std::vector<ModuleFile>& files, const std::vector<ModuleKey>& keys) {
    cPakFile pak(ContentPath("module.pak"), false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cPakVistle module(&pak, false);
    for (const ModuleFile& file : files) {
      cPakVistleFile stored(&pak, false, PAK_NEW_INDEX);
      stored.Store(file.name, std::vector<std::uint8_t>(file.bytes.begin(), file.bytes.end()));
    }
    for (const ModuleKey& key : keys) module.AddKey(key.kind, key.code, key.command);
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  RecordPtr record_;
};

// Files appear only on ExtractFiles and are written once: a second call leaves an edited file
// alone. Destruction removes the extracted files but keeps the module pak.
TEST_F(ContentTest, ExtractedFilesLiveAsLongAsTheContentItem) {
  WriteModule({{"movie.html", "<html>movie</html>"}, {"star.png", std::string(5000, 's')}}, {});
  {
    cVistleContent content(record_.get(), index_.get());
    EXPECT_EQ(content.GetRecord(), record_.get());
    EXPECT_EQ(content.GetModule()->FileCount(), 2);
    EXPECT_FALSE(fs::exists(ContentPath("movie.html")));
    content.ExtractFiles();
    EXPECT_EQ(content.GetFile(0)->ExtractedPath(), ContentPath("movie.html"));
    EXPECT_EQ(ReadFile(ContentPath("movie.html")), "<html>movie</html>");
    EXPECT_EQ(ReadFile(ContentPath("star.png")), std::string(5000, 's'));
    // A second call writes nothing again.
    std::ofstream(ContentPath("movie.html")) << "changed";
    content.ExtractFiles();
    EXPECT_EQ(ReadFile(ContentPath("movie.html")), "changed");
  }
  EXPECT_FALSE(fs::exists(ContentPath("movie.html")));
  EXPECT_FALSE(fs::exists(ContentPath("star.png")));
  EXPECT_TRUE(fs::exists(ContentPath("module.pak")));
}

// Files are written in order, so "good.txt" is already out when "../escape.txt" throws. It is
// still removed when the item goes, and nothing is written to the test folder above.
TEST_F(ContentTest, AModuleFileNamedOutsideTheContentFolderIsNotWritten) {
  WriteModule({{"good.txt", "good"}, {"../escape.txt", "bad"}}, {});
  {
    cVistleContent content(record_.get(), index_.get());
    EXPECT_THROW(content.ExtractFiles(), std::runtime_error);
    EXPECT_TRUE(fs::exists(ContentPath("good.txt")));
  }
  EXPECT_FALSE(fs::exists(Path("escape.txt")));
  EXPECT_FALSE(fs::exists(ContentPath("good.txt")));
}

TEST_F(ContentTest, AModuleFileNamedLikeTheDataPakIsNotWrittenOverIt) {
  // The data pak is placed inside the content folder under a name that a module file can also
  // carry.
  settings_->opsFile = ContentPath("index.pak");
  std::ofstream(settings_->opsFile) << "the data pak";
  WriteModule({{"index.pak", "from the module"}}, {});
  {
    cVistleContent content(record_.get(), index_.get());
    EXPECT_THROW(content.ExtractFiles(), std::runtime_error);
  }
  EXPECT_EQ(ReadFile(settings_->opsFile), "the data pak");
}

TEST_F(ContentTest, AModuleWithoutFilesExtractsNothing) {
  WriteModule({}, {});
  cVistleContent content(record_.get(), index_.get());
  content.ExtractFiles();
  EXPECT_EQ(content.GetModule()->FileCount(), 0);
  // Only "module.pak" is left in the content folder, so the count is 1.
  EXPECT_EQ(std::distance(fs::directory_iterator(ContentPath("")), fs::directory_iterator()), 1);
}

TEST_F(ContentTest, LookupKeyCopiesAtMost511CharactersAndAZero) {
  const std::string long_command(600, 'c');
  // The third binding repeats code 65, so the one found first decides which command comes back.
  WriteModule({}, {{1, 32, "interact"}, {2, 65, long_command}, {2, 65, "second"}});
  cVistleContent content(record_.get(), index_.get());
  EXPECT_TRUE(content.HasKeyBindings());
  // Eight spare bytes, all 'x', show any write past KEY_COMMAND_SIZE.
  char buffer[KEY_COMMAND_SIZE + 8];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(content.LookupKey(66, buffer), 0);
  EXPECT_EQ(buffer[0], 'x');
  // The 600-character command is cut to 511 characters plus the terminating zero, and the first
  // binding for code 65 wins over "second".
  EXPECT_EQ(content.LookupKey(65, buffer), 2);
  EXPECT_EQ(std::string(buffer), long_command.substr(0, 511));
  EXPECT_EQ(buffer[KEY_COMMAND_SIZE], 'x');  // nothing written past the buffer
  EXPECT_EQ(content.LookupKey(32, buffer), 1);
  EXPECT_STREQ(buffer, "interact");
}

TEST_F(ContentTest, AModuleWithoutKeysHasNoBindings) {
  WriteModule({{"a.txt", "a"}}, {});
  cVistleContent content(record_.get(), index_.get());
  EXPECT_FALSE(content.HasKeyBindings());
}

TEST_F(ContentTest, TwoItemsOfOneModuleOpenAtOnceAndThePakCanBeReopened) {
  WriteModule({{"shared.txt", "shared"}}, {{2, 70, "run"}});
  // Two items open the same pak at once; closing and reopening the first twice must not disturb
  // the second's key lookup.
  cVistleContent first(record_.get(), index_.get());
  cVistleContent second(record_.get(), index_.get());
  first.ClosePak();
  first.ReopenPak();
  first.ClosePak();
  first.ReopenPak();
  first.ExtractFiles();
  EXPECT_EQ(ReadFile(ContentPath("shared.txt")), "shared");
  char buffer[KEY_COMMAND_SIZE];
  EXPECT_EQ(second.LookupKey(70, buffer), 2);
}

TEST_F(ContentTest, MissingOrUnsafeModuleFilesFailToOpen) {
  try {
    cVistleContent content(record_.get(), index_.get());
    FAIL() << "opened a missing module";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(ContentPath("module.pak")), std::string::npos);
  }
  WriteModule({}, {});
  // A valid copy exists one folder up, so "../outside.pak" fails because of its name, not because
  // the file is absent.
  fs::copy_file(ContentPath("module.pak"), Path("outside.pak"));
  for (const char* name : {"../outside.pak", "", ".."}) {
    cPakFile::SetString(record_->fileName, name);
    EXPECT_THROW(cVistleContent(record_.get(), index_.get()), std::runtime_error) << name;
  }
}

}  // namespace
