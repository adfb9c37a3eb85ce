// The paktool subcommands end to end.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "pak/pak_saver.h"
#include "pak/pak_vistle.h"
#include "pak/pak_vistle_file.h"
#include "pak/pak_test_util.h"
#include "paktool/commands.h"
#include "paktool/safe_write.h"
#include "support/scoped_env.h"

namespace {

// Pictures as far as paktool looks at them: the bytes that their type starts with.
std::vector<std::uint8_t> BmpLike(std::size_t size) {
  // The rest of the bytes are noise. The size must be at least 2.
  std::vector<std::uint8_t> bytes = NoiseBytes(size);
  bytes[0] = 'B';
  bytes[1] = 'M';
  return bytes;
}

// The first three bytes are the JPEG start marker and the rest is noise. The size must be at least
// 3.
std::vector<std::uint8_t> JpegLike(std::size_t size) {
  std::vector<std::uint8_t> bytes = NoiseBytes(size);
  bytes[0] = 0xFF;
  bytes[1] = 0xD8;
  bytes[2] = 0xFF;
  return bytes;
}

// Each test works in its own temporary folder, which ExpectFolder checks for leftover files.
class PaktoolTest : public ::testing::Test {
 protected:
  // Runs paktool with the words; keeps what it printed.
  int Run(std::vector<std::string> words) {
    out_.str("");
    err_.str("");
    return paktool::RunPaktool(words, out_, err_);
  }
  // Gives a path inside this test's temporary folder.
  std::string File(const std::string& name) const { return dir_.File(name); }
  // The fields of the listed chunk with this tag and index, split at blanks; empty when absent.
  std::vector<std::string> ListedRow(const std::string& tag, const std::string& index) const {
    // Scans only the last run's output and returns the first line whose first two blank-separated
    // fields match. Lines with fewer than two fields are skipped.
    std::istringstream lines(out_.str());
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::vector<std::string> fields{std::istream_iterator<std::string>(words), {}};
      if (fields.size() >= 2 && fields[0] == tag && fields[1] == index) return fields;
    }
    return {};
  }
  // The folder holds exactly these names (no temporary files left behind).
  void ExpectFolder(std::vector<std::string> names) {
    std::vector<std::string> found;
    // Only the top level of the folder is listed. Both sides are sorted, so order does not matter.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(found, names);
  }

  TempFolder dir_;
  std::ostringstream out_, err_;
};

TEST_F(PaktoolTest, CreatePutGetListDelete) {
  std::string pak = File("a.pak");
  // An empty pak created with compression 0 must be exactly 170 bytes.
  ASSERT_EQ(Run({"create", pak, "--compression", "0"}), 0);
  EXPECT_EQ(ReadAll(pak).size(), 170u);
  // With the index 'new', paktool picks the index itself and prints it; in an empty pak the first
  // pick is 1.
  ASSERT_EQ(Run({"put", pak, "PSTR", "new", "--text", "hello"}), 0);
  EXPECT_EQ(out_.str(), "1\n");
  WriteAll(File("data.bin"), NoiseBytes(100));
  // An explicit index is printed back as given.
  ASSERT_EQ(Run({"put", pak, "IMG", "7", "--file", File("data.bin")}), 0);
  EXPECT_EQ(out_.str(), "7\n");
  ASSERT_EQ(Run({"get", pak, "IMG", "7", "-o", File("copy.bin")}), 0);
  EXPECT_EQ(ReadAll(File("copy.bin")), NoiseBytes(100));
  ASSERT_EQ(Run({"get", pak, "PSTR", "1"}), 0);
  // Text is stored with a trailing NUL, so 'hello' comes back as 6 bytes. That is the stored size
  // of 6 in the listing below.
  EXPECT_EQ(out_.str(), std::string("hello") + '\0');
  ASSERT_EQ(Run({"list", pak}), 0);
  // Tag, index, offset, stored and unpacked sizes, compression, scrambling, deleted.
  EXPECT_EQ(ListedRow("PSTR", "1"),
            (std::vector<std::string>{"PSTR", "1", "0", "6", "6", "0", "0", "no"}))
      << out_.str();
  // The offset of 6 follows the 6-byte PSTR chunk. Both chunks are uncompressed, so their stored
  // and unpacked sizes are equal.
  EXPECT_EQ(ListedRow("IMG", "7"),
            (std::vector<std::string>{"IMG", "7", "6", "100", "100", "0", "0", "no"}))
      << out_.str();
  ASSERT_EQ(Run({"delete", pak, "PSTR", "1"}), 0);
  ASSERT_EQ(Run({"list", pak}), 0);
  // After the delete, the listing has no PSTR row at all, not a row marked deleted.
  EXPECT_EQ(out_.str().find("PSTR"), std::string::npos);  // compacted away
  ExpectFolder({"a.pak", "data.bin", "copy.bin"});
}

TEST_F(PaktoolTest, BadInputFailsAndChangesNothing) {
  std::string pak = File("a.pak");
  ASSERT_EQ(Run({"create", pak}), 0);
  // Every failing case below is compared against this snapshot of the pak.
  const auto before = ReadAll(pak);
  // A case holds the arguments, the exit code (2 for usage mistakes, 1 for failures while running)
  // and text that the error stream must contain.
  struct Case {
    std::vector<std::string> words;
    int code;
    std::string message;
  } cases[] = {
      {{"frobnicate"}, 2, "unknown command"},
      {{"put", pak, "TOOLONG", "1", "--text", "x"}, 2, "one to four characters"},
      {{"put", pak, "PSTR", "x1", "--text", "x"}, 2, "bad index"},
      {{"put", pak, "PSTR", "1", "--text", "x", "--file", "y"}, 2, "either --file or --text"},
      {{"put", pak, "PSTR", "1", "--file", File("missing")}, 1, "missing"},
      {{"put", File("none.pak"), "PSTR", "1", "--text", "x"}, 1, "none.pak"},
      {{"put", pak, "IMG", "1", "--file", File("big.bin")}, 1, "File too large"},
      {{"delete", pak, "PSTR", "3"}, 1, "no chunk PSTR 3"},
      {{"get", pak, "PSTR", "3"}, 1, "no chunk PSTR 3 in " + pak},
      {{"create", File("b.pak"), "--compression", "1"}, 2, "compression is 0 or 2"},
      {{"create", File("b.pak"), "--bogus"}, 2, "unknown option --bogus"},
      {{"list", File("manifest.json")}, 1, "manifest.json: not a pak file"},
      {{"reg", "export", "HKEY_NOWHERE\\x"}, 2, "root"},
      {{"brand", File("no-program"), File("manifest.json")}, 1, "no such program"},
  };
  // manifest.json is neither a pak nor valid JSON; the list and brand cases use it.
  WriteAll(File("manifest.json"), Bytes("{ not json"));
  WriteAll(File("big.bin"), {});
  // truncate grows the empty file to 4294967306 bytes without writing any data. put must refuse it
  // with 'File too large'.
  ASSERT_EQ(truncate(File("big.bin").c_str(), (1ll << 32) + 10), 0);  // sparse, past 4 GiB
  // All cases run against the same pak, so any case that changed it would show in the final
  // comparison.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.words), c.code) << c.words[0] << " " << err_.str();
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
  }
  EXPECT_EQ(ReadAll(pak), before);
  // Failing runs create nothing, so b.pak and none.pak never appear.
  ExpectFolder({"a.pak", "manifest.json", "big.bin"});
}

TEST_F(PaktoolTest, AChangeWhoseCompactionFailsFailsAndLeavesThePakAsItWas) {
  const std::string pak = File("a.pak");
  ASSERT_EQ(Run({"create", pak}), 0);
  ASSERT_EQ(Run({"put", pak, "PSTR", "1", "--text", "one"}), 0);
  ASSERT_EQ(Run({"put", pak, "PSTR", "2", "--text", "two"}), 0);
  const auto before = ReadAll(pak);
  // In a child whose files stop growing once the chunk is deleted: only the compaction at close
  // fails. Exit 0: the change failed with a message naming the pak.
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    try {
      // The limit is set inside the change callback after the delete, so it applies only to what
      // ChangePak does once the callback returns.
      paktool::ChangePak(pak, [](cPakFile& file) {
        file.Delete(TAG_PSTR, 1);
        rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
      });
    } catch (const std::runtime_error& error) {
      // _exit skips the atexit handlers and stdio flushing that the child shares with the test
      // runner. Exit 0 means the error named the pak, and 2 means it did not.
      _exit(std::string(error.what()).find(pak) != std::string::npos ? 0 : 2);
    }
    // Reaching this line means ChangePak returned normally even though its final write failed.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the change reported success; 2: no file named";
  // The parent checks that the pak bytes are unchanged and that no temporary file remains.
  EXPECT_EQ(ReadAll(pak), before);
  ExpectFolder({"a.pak"});
}

TEST_F(PaktoolTest, ModuleFromManifest) {
  WriteAll(File("movie.html"), Bytes("<html>movie</html>"));
  WriteAll(File("logo.bmp"), BmpLike(64));
  // Keys are given two ways: a kind and key by name, or both as numbers. The test expects the name
  // F5 to be stored as 0x74.
  WriteAll(File("module.json"), Bytes(R"({
    "text": "Daily horoscope",
    "files": [{"path": "movie.html"}, {"path": "logo.bmp", "name": "asset.bmp"}],
    "variables": [{"name": "vs_sign", "value": "Leo"}, {"name": "vs_mode", "value": "day"}],
    "keys": [{"kind": "command", "key": "F5", "command": "gedit notes"},
             {"kind": 1, "key": 65}],
    "picture": {"path": "logo.bmp"}
  })"));
  ASSERT_EQ(Run({"module", File("m.pak"), File("module.json")}), 0) << err_.str();
  cPakFile pak(File("m.pak"), true);
  cPakVistle module(&pak, true, true);
  EXPECT_EQ(module.HeaderText().str(), "Daily horoscope");
  EXPECT_EQ(module.FileCount(), 2);
  // Variable 1 is the second one listed, vs_mode.
  EXPECT_EQ(module.LoadVariable(1).value.str(), "day");
  EXPECT_EQ(Copy(module.GetKey(0).record.keyCode), 0x74u);
  EXPECT_EQ(module.GetKey(0).command.str(), "gedit notes");
  EXPECT_EQ(module.GetKey(1).record.kind, 1);
  // File 2 is the second file entry. Its 'name' replaces the path's file name, and Extract writes
  // it under that name.
  cPakVistleFile second(&pak, true, 2);
  EXPECT_EQ(second.Name(), "asset.bmp");
  std::filesystem::create_directory(File("out"));
  second.Extract(File("out"));
  EXPECT_EQ(ReadAll(File("out/asset.bmp")), BmpLike(64));
  // The header holds the picture's chunk index. The picture keeps the path's file name, and this
  // BMP gets imageType 1, where the JPEG below gets 2.
  cPakImage picture(&pak, true, module.Header().pictureIndex);
  EXPECT_EQ(picture.FileName().str(), "logo.bmp");
  EXPECT_EQ(picture.Record().imageType, 1);
}

// The manifests break these rules in turn: a name climbing out with '..', a missing file, an
// unknown key name, compression 5, variables given as an object, and a top level that is not an
// object.
TEST_F(PaktoolTest, ModuleManifestMistakesLeaveNoFile) {
  WriteAll(File("movie.html"), Bytes("x"));
  const char* manifests[] = {
      R"({"files": [{"path": "movie.html", "name": "../movie.html"}]})",
      R"({"files": [{"path": "absent.html"}]})",
      R"({"keys": [{"key": "Ctrl"}]})",
      R"({"compression": 5})",
      R"({"variables": {"vs": 1}})",
      R"([1, 2])",
  };
  for (const char* text : manifests) {
    WriteAll(File("module.json"), Bytes(text));
    EXPECT_EQ(Run({"module", File("m.pak"), File("module.json")}), 1) << text;
    EXPECT_FALSE(err_.str().empty());
    // Each failure must leave neither m.pak nor any temporary file.
    ExpectFolder({"movie.html", "module.json"});
  }
}

TEST_F(PaktoolTest, BrandedProgramStillRunsAndOpensItsPak) {
  std::string program = File("saverhost");
  // The program under test is copied so that branding changes only the copy.
  std::filesystem::copy_file(DETACHER_PATH, program);
  // The original bytes are saved so the test can check that branding keeps them as a prefix and
  // puts the pak after them.
  const auto image = ReadAll(program);
  WriteAll(File("preview.jpg"), JpegLike(2000));
  WriteAll(File("brand.json"), Bytes(R"({
    "title": "Daily Stars", "company": "Maker",
    "preview": {"path": "preview.jpg"},
    "settings": {"caption": "Settings", "picture": {"path": "preview.jpg", "name": "settings.jpg"},
                 "links": [{"target": "http://127.0.0.1/", "rect": [0, 0, 400, 275]}]}
  })"));
  // The second round must replace the pak rather than add another, so PakStart still equals the
  // original size.
  for (int round = 0; round < 2; ++round) {  // branding again replaces the pak
    ASSERT_EQ(Run({"brand", program, File("brand.json")}), 0) << err_.str();
    // The branded copy must still run and exit 0 with the argument 'true'.
    EXPECT_EQ(std::system(("'" + program + "' true").c_str()), 0);
    cPakFile_Saver pak(program, true);
    EXPECT_EQ(pak.PakStart(), image.size());
    EXPECT_EQ(pak.Info().Title(), "Daily Stars");
    EXPECT_EQ(pak.Info().Company(), "Maker");
    // The preview picture gets chunk 1 and the settings picture chunk 2.
    EXPECT_EQ(Copy(pak.Info().Record().previewIndex), 1);
    cPakImage preview(&pak, true, 1);
    EXPECT_EQ(preview.FileName().str(), "preview.jpg");
    EXPECT_EQ(preview.Record().imageType, 2);
    cPakSettingsFXS settings(&pak, true);
    EXPECT_EQ(settings.LinkTarget(0).str(), "http://127.0.0.1/");
    EXPECT_EQ(Copy(settings.Record().pictureIndex), 2);
  }
  auto branded = ReadAll(program);
  // The branded file starts with the unchanged original program.
  EXPECT_TRUE(std::equal(image.begin(), image.end(), branded.begin()));
  ASSERT_EQ(Run({"dump", program}), 0);
  // dump prints the title together with its chunk number.
  EXPECT_NE(out_.str().find("title: #2 \"Daily Stars\""), std::string::npos) << out_.str();
  ExpectFolder({"saverhost", "preview.jpg", "brand.json"});
}

TEST_F(PaktoolTest, RegistryImportAndExport) {
  // The registry store is redirected into the temporary folder for this test only.
  ScopedEnv registryDir("SAVERHOST_REGISTRY_DIR", File("registry"));
  WriteAll(File("install.reg"), Bytes("Windows Registry Editor Version 5.00\r\n\r\n"
                                      "[HKEY_LOCAL_MACHINE\\Software\\Maker\\Saver]\r\n"
                                      "\"opsFile\"=\"/var/lib/saver/index.pak\"\r\n"
                                      "\"Count\"=dword:0000000a\r\n"));
  EXPECT_EQ(Run({"reg", "import", File("install.reg")}), 0) << err_.str();
  // Exporting the parent key must include the values stored under its subkey.
  EXPECT_EQ(Run({"reg", "export", "HKEY_LOCAL_MACHINE\\Software\\Maker"}), 0);
  EXPECT_NE(out_.str().find("\"opsFile\"=\"/var/lib/saver/index.pak\""), std::string::npos);
  EXPECT_NE(out_.str().find("dword:0000000a"), std::string::npos);
  // A key that was never imported fails with exit 1.
  EXPECT_EQ(Run({"reg", "export", "HKEY_LOCAL_MACHINE\\Software\\Other"}), 1);
  WriteAll(File("bad.reg"), Bytes("garbage\n"));
  // A file without a registry header is rejected with exit 1.
  EXPECT_EQ(Run({"reg", "import", File("bad.reg")}), 1);
}

}  // namespace
