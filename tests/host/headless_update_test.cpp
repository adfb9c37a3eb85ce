// `saverhost --update` run as a program: it updates a data pak made by `paktool data` from a
// sync file made by `paktool sync`, served with a module file from 127.0.0.1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/vistle_index.h"
#include "foundation/registry.h"
#include "pak/pak_file.h"
#include "paktool/commands.h"
#include "support/child_process.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "support/test_server.h"
#include "support/wait_until.h"

namespace {

// A module file as the server sends it: a pak (anything else is not installed).
const std::string& ModuleBytes() {
  // Built once and then kept: a pak with one uncompressed 4096-byte DATA entry. The inner scope
  // ends the cPakFile before the file is read back, and the temporary folder goes away when the
  // lambda returns.
  static const std::string bytes = [] {
    TempFolder folder;
    {
      cPakFile pak(folder.File("aries.pak"), false, 0, PAK_COMPRESSION_NONE, PAK_READ_WRITE);
      pak.PutBytes(MakeTag("DATA"), 1, std::vector<std::uint8_t>(4096, 'a'));
    }
    return ReadWholeFile(folder.File("aries.pak"));
  }();
  return bytes;
}

// Each test gets its own folder with a file-based registry, content and download folders, and a
// branded copy of the program. It also gets a data pak with one edition and a sync file with that
// edition and one module record, all pointing at the test server.
class HeadlessUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_.File("registry"));
    for (const char* sub : {"content", "download"})
      std::filesystem::create_directory(folder_.File(sub));
    // This is set before any key is written, so the keys below land in this folder's registry.
    registryDir_.emplace("SAVERHOST_REGISTRY_DIR", folder_.File("registry"));
    // The program names its registry key from the saver pak appended to it.
    std::filesystem::copy_file(SAVERHOST_PATH, Program());
    // The company and title given here form the key path written just below.
    Paktool({"brand", Program(), Manifest("saver.json", R"({"title": "Update Test",
                                                            "company": "Test Makers"})")});
    cRegistry key;
    ASSERT_TRUE(key.CreateKey(registry::Root::LocalMachine, "Software\\Test Makers\\Update Test"));
    key.WriteString("OpsFile", folder_.File("data.pak"));
    key.WriteString("VistleDir", folder_.File("content"));
    key.WriteString("DownloadDir", folder_.File("download"));
    key.WriteString("LogFile", folder_.File("download.log"));

    // The edition sends the program to this server for both the sync file and the statistics.
    const std::string edition = R"({"edition": 0, "syncUrl": ")" + server_.Address("/vistle.syn") +
                                R"(", "statsUrl": ")" + server_.Address("/stats") + R"("})";
    Paktool({"data", folder_.File("data.pak"),
             Manifest("data.json", R"({"editions": [)" + edition + "]}")});
    // Record 1 points at /aries.pak, and the tests read its flags back through RecordFlags.
    const std::string record = R"({"id": 1, "kind": "regular", "name": "Aries Daily",
        "url": ")" + server_.Address("/aries.pak") +
                               R"(", "fileName": "aries.pak", "editionMask": 1, "channelMask": 1,
        "installedVersion": 1, "latestVersion": 1, "flags": ["enabled", "available"]})";
    Paktool({"sync", folder_.File("server.syn"),
             Manifest("sync.json",
                      R"({"editions": [)" + edition + R"(], "records": [)" + record + "]}")});

    // The sync file is read on each request, so a test that rewrites server.syn changes what the
    // next run receives.
    server_.server.Get("/vistle.syn", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(ReadWholeFile(folder_.File("server.syn")), "application/octet-stream");
    });
    // Each statistics post is counted, and the response is left as it is.
    server_.server.Post("/stats",
                        [this](const httplib::Request&, httplib::Response&) { ++posts_; });
  }

  std::string Program() const { return folder_.File("saverhost"); }
  std::string Manifest(const std::string& name, const std::string& text) const {
    WriteWholeFile(folder_.File(name), text);
    return folder_.File(name);
  }
  static void Paktool(const std::vector<std::string>& words) {
    std::ostringstream out, err;
    ASSERT_EQ(paktool::RunPaktool(words, out, err), 0) << err.str();
  }
  // Runs the program with `arguments` (words between blanks); its exit code (-1 when it had not
  // ended within a minute), with stdout and stderr in `output`.
  int Run(const std::string& arguments, std::string& output) {
    std::vector<std::string> words{Program()};
    std::istringstream split(arguments);
    // Arguments are split on whitespace only, so no single argument can contain a blank.
    for (std::string word; split >> word;) words.push_back(word);
    ChildProcess program(words);
    const std::optional<int> code = program.Wait(std::chrono::minutes(1));
    output = program.Output();
    return code.value_or(-1);
  }
  // Opens the data pak for reading and returns record 1's flags, or 0 when the record cannot be
  // loaded.
  std::uint32_t RecordFlags() {
    cPakFile pak(folder_.File("data.pak"), true, 0, PAK_COMPRESSION_ZLIB, PAK_READ);
    cVistleIndex index(&pak, true);
    RecordPtr record = index.LoadRecord(1);
    return record ? record->data.flags : 0;
  }

  // Members are destroyed in reverse order, so server_ and its handlers go before posts_ and
  // folder_, which those handlers use.
  TempFolder folder_;
  std::optional<ScopedEnv> registryDir_;
  std::atomic<int> posts_{0};  // statistics received
  TestServer server_;
};

// Mode 1 syncs, posts statistics and downloads. The module lands in the content folder byte for
// byte, and the record ends up installed and no longer scheduled.
TEST_F(HeadlessUpdateTest, UpdatesTheDataPakAndInstallsTheModule) {
  server_.server.Get("/aries.pak", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(ModuleBytes(), "application/octet-stream");
  });
  server_.Start();
  std::string output;

  EXPECT_EQ(Run("--update --mode 1", output), 0) << output;

  EXPECT_NE(output.find("Done: the content list\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Done: the statistics\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Done: Aries Daily\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Update finished. New content was installed.\n"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(folder_.File("content/aries.pak")), ModuleBytes());
  EXPECT_EQ(RecordFlags() & (FLAG_INSTALLED | FLAG_SCHEDULED), FLAG_INSTALLED);
}

// Without --mode the program still tries the module download. The 404 leaves the record scheduled
// and not installed.
TEST_F(HeadlessUpdateTest, AFailedDownloadGivesExitCodeOne) {
  server_.Start();  // the module is not there: 404
  std::string output;

  EXPECT_EQ(Run("--update", output), 1) << output;

  EXPECT_NE(output.find("Error transferring Aries Daily. HTTP/1.1 404 Not Found Host=127.0.0.1\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("Update failed."), std::string::npos);
  EXPECT_EQ(RecordFlags() & (FLAG_INSTALLED | FLAG_SCHEDULED), FLAG_SCHEDULED);
}

// Mode 0 stops after the sync: the module is never named and the record is left scheduled.
TEST_F(HeadlessUpdateTest, ModeZeroOnlySyncs) {
  server_.Start();
  std::string output;
  EXPECT_EQ(Run("--update --mode 0", output), 0) << output;
  EXPECT_EQ(output.find("Aries Daily"), std::string::npos) << output;
  EXPECT_EQ(RecordFlags() & (FLAG_INSTALLED | FLAG_SCHEDULED), FLAG_SCHEDULED);
}

// SIGINT (Ctrl-C), SIGTERM (a time limit) and SIGHUP (a closed terminal) all cancel the transfer
// and end the cycle cleanly.
class HeadlessUpdateSignalTest : public HeadlessUpdateTest,
                                 public ::testing::WithParamInterface<int> {};

// The test waits first for the statistics line and then for the handler to be entered, so the
// signal arrives while the download is held open.
TEST_P(HeadlessUpdateSignalTest, ASignalCancelsTheStalledTransferAndLeavesNoFile) {
  // Shared, because a handler may still run when the test body has gone.
  const auto asked = std::make_shared<std::atomic<bool>>(false);
  server_.server.Get("/aries.pak", [this, asked](const httplib::Request&, httplib::Response& res) {
    // Answers only when the test ends: nothing but a cancel ends the transfer before that.
    *asked = true;
    server_.Hold();
    res.set_content(ModuleBytes(), "application/octet-stream");
  });
  server_.Start();
  ChildProcess program({Program(), "--update"});
  // Signals once the module download has begun.
  ASSERT_TRUE(program.ReadUntil("Done: the statistics")) << program.Output();
  ASSERT_TRUE(WaitUntil([&] { return asked->load(); })) << program.Output();
  ::kill(program.Pid(), GetParam());

  // The program ends although the server still holds the module back.
  const std::optional<int> code = program.Wait();
  ASSERT_TRUE(code.has_value()) << "still running after the signal\n" << program.Output();
  EXPECT_EQ(*code, 1) << program.Output();
  EXPECT_NE(program.Output().find("Error transferring Aries Daily. User cancelled the operation."),
            std::string::npos)
      << program.Output();
  // Neither a partial download nor an installed copy may remain.
  EXPECT_FALSE(std::filesystem::exists(folder_.File("download/aries.pak")));
  EXPECT_FALSE(std::filesystem::exists(folder_.File("content/aries.pak")));
  EXPECT_EQ(RecordFlags() & (FLAG_INSTALLED | FLAG_SCHEDULED), FLAG_SCHEDULED);
}

// Test names come from glibc's sigabbrev_np, which returns the name without "SIG", so the cases
// read SIGINT, SIGTERM and SIGHUP.
INSTANTIATE_TEST_SUITE_P(Signals, HeadlessUpdateSignalTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string("SIG") + sigabbrev_np(info.param);
                         });

// Each case breaks one step after a working transfer and expects exit code 1 together with its own
// message.
TEST_F(HeadlessUpdateTest, AFailureAfterATransferGivesExitCodeOne) {
  server_.server.Get("/aries.pak", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(ModuleBytes(), "application/octet-stream");
  });
  server_.Start();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* message;
  } cases[] = {
      {"a content list that is no pak",
       [this] { WriteWholeFile(folder_.File("server.syn"), "<html>captive portal</html>"); },
       "The content list could not be applied: "},
      // A folder where the module goes: the copy into the content folder fails.
      {"a module that cannot be installed",
       [this] { std::filesystem::create_directory(folder_.File("content/aries.pak")); },
       "Aries Daily could not be installed: "},
  };
  // The original sync file is kept and written back before each case, since the first case
  // replaces it with HTML.
  const std::string sync = ReadWholeFile(folder_.File("server.syn"));
  for (const Case& c : cases) {
    WriteWholeFile(folder_.File("server.syn"), sync);
    c.arrange();
    std::string output;
    EXPECT_EQ(Run("--update", output), 1) << c.name << "\n" << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << c.name << "\n" << output;
    EXPECT_NE(output.find("Update failed."), std::string::npos) << c.name << "\n" << output;
  }
}

// The test itself takes the exclusive flock on data.pak.lock, so the program finds it taken, exits
// with 1 and posts no statistics. Once the descriptor is closed the lock is free, and a mode 0 run
// succeeds and posts once.
TEST_F(HeadlessUpdateTest, ASecondUpdateAtTheSameTimeRefusesAndPostsNothing) {
  server_.Start();
  // The first update holds the lock beside the data pak.
  const int held = ::open(folder_.File("data.pak.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  std::string output;

  EXPECT_EQ(Run("--update", output), 1) << output;

  EXPECT_NE(output.find("saverhost: another update of " + folder_.File("data.pak") +
                        " is running; this one did not start."),
            std::string::npos)
      << output;
  EXPECT_EQ(posts_, 0);
  ::close(held);
  output.clear();
  EXPECT_EQ(Run("--update --mode 0", output), 0) << output;
  EXPECT_EQ(posts_, 1);
}

// The chunked reply carries no length, so the expected progress line counts bytes and shows no
// "/300]" total.
TEST_F(HeadlessUpdateTest, ADownloadOfUnknownLengthShowsItsBytes) {
  server_.server.Get("/aries.pak", [](const httplib::Request&, httplib::Response& res) {
    // Chunked, so no length is known; the pause lets a progress line appear.
    res.set_chunked_content_provider(
        "application/octet-stream", [](std::size_t offset, httplib::DataSink& sink) {
          const std::string& module = ModuleBytes();
          if (offset >= module.size()) {
            sink.done();
            return true;
          }
          // Each call sends at most 1000 bytes, and only the first chunk is followed by a 1.5 s
          // wait.
          sink.write(module.data() + offset, std::min<std::size_t>(1000, module.size() - offset));
          std::this_thread::sleep_for(std::chrono::milliseconds(offset == 0 ? 1500 : 0));
          return true;
        });
  });
  server_.Start();
  std::string output;
  EXPECT_EQ(Run("--update", output), 0) << output;
  EXPECT_NE(output.find(" bytes] Aries Daily\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("/300]"), std::string::npos) << output;
}

// Each round uses a new, empty registry folder: first with no key at all, then with the key but
// without OpsFile. The expected message names what is missing and the registry folder.
TEST_F(HeadlessUpdateTest, AnIncompleteInstallationIsNamed) {
  server_.Start();
  struct Case {
    std::vector<const char*> values;  // installation values written
    std::string message;
  } cases[] = {
      {{}, "no key HKEY_LOCAL_MACHINE\\Software\\Test Makers\\Update Test in "},
      {{"VistleDir", "DownloadDir"},
       "the installation value \"OpsFile\" is missing under "
       "HKEY_LOCAL_MACHINE\\Software\\Test Makers\\Update Test in "},
  };
  int round = 0;
  for (const Case& c : cases) {
    // registry1, registry2 and so on keep the rounds apart.
    const std::string registry = folder_.File("registry" + std::to_string(++round));
    std::filesystem::create_directory(registry);
    ::setenv("SAVERHOST_REGISTRY_DIR", registry.c_str(), 1);
    if (!c.values.empty()) {
      cRegistry key;
      ASSERT_TRUE(
          key.CreateKey(registry::Root::LocalMachine, "Software\\Test Makers\\Update Test"));
      for (const char* name : c.values) key.WriteString(name, folder_.File("content"));
    }
    std::string output;
    EXPECT_EQ(Run("--update", output), 1) << output;
    EXPECT_NE(output.find(c.message + registry), std::string::npos) << output;
  }
  ::setenv("SAVERHOST_REGISTRY_DIR", folder_.File("registry").c_str(), 1);
  std::filesystem::remove(folder_.File("data.pak"));
  std::filesystem::remove(folder_.File("data.pak.lastgood"));
  std::string output;
  EXPECT_EQ(Run("--update", output), 1) << output;
  EXPECT_NE(output.find("saverhost: no data pak at " + folder_.File("data.pak")), std::string::npos)
      << output;
}

// Without --update, any long option, known or not, exits with 2 and prints the usage line first.
TEST_F(HeadlessUpdateTest, ALongOptionWithoutUpdateIsAUsageError) {
  // Screen-saver switches start the saver (tests/e2e/saver_test.sh); long options do not.
  for (const char* arguments : {"--mode 1", "--bogus"}) {
    std::string output;
    EXPECT_EQ(Run(arguments, output), 2) << arguments;
    EXPECT_EQ(output.rfind("usage: saverhost [/s | /p ID", 0), 0u) << output;
  }
}

}  // namespace
