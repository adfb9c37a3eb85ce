// `saverhost --update` run as a program: it updates a data pak made by `paktool data` from a
// sync file made by `paktool sync`, served with a module file from 127.0.0.1.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "engine/vistle_index.h"
#include "foundation/registry.h"
#include "pak/pak_file.h"
#include "paktool/commands.h"
#include "temp_folder.h"
#include "test_server.h"

namespace {

// A module file as the server sends it: a pak (anything else is not installed).
const std::string& ModuleBytes() {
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

class HeadlessUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_.File("registry"));
    for (const char* sub : {"content", "download"})
      std::filesystem::create_directory(folder_.File(sub));
    ::setenv("SAVERHOST_REGISTRY_DIR", folder_.File("registry").c_str(), 1);
    // The program names its registry key from the saver pak appended to it.
    std::filesystem::copy_file(SAVERHOST_PATH, Program());
    Paktool({"brand", Program(), Manifest("saver.json", R"({"title": "Update Test",
                                                            "company": "Test Makers"})")});
    cRegistry key;
    ASSERT_TRUE(key.CreateKey(registry::Root::LocalMachine, "Software\\Test Makers\\Update Test"));
    key.WriteString("OpsFile", folder_.File("data.pak"));
    key.WriteString("VistleDir", folder_.File("content"));
    key.WriteString("DownloadDir", folder_.File("download"));
    key.WriteString("LogFile", folder_.File("download.log"));

    const std::string edition = R"({"edition": 0, "syncUrl": ")" + server_.Address("/vistle.syn") +
                                R"(", "statsUrl": ")" + server_.Address("/stats") + R"("})";
    Paktool({"data", folder_.File("data.pak"),
             Manifest("data.json", R"({"editions": [)" + edition + "]}")});
    const std::string record = R"({"id": 1, "kind": "regular", "name": "Aries Daily",
        "url": ")" + server_.Address("/aries.pak") +
                               R"(", "fileName": "aries.pak", "editionMask": 1, "channelMask": 1,
        "installedVersion": 1, "latestVersion": 1, "flags": ["enabled", "available"]})";
    Paktool({"sync", folder_.File("server.syn"),
             Manifest("sync.json",
                      R"({"editions": [)" + edition + R"(], "records": [)" + record + "]}")});

    server_.server.Get("/vistle.syn", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(ReadWholeFile(folder_.File("server.syn")), "application/octet-stream");
    });
    server_.server.Post("/stats", [](const httplib::Request&, httplib::Response&) {});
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
  // Runs the program with `arguments`; its exit code, with stdout and stderr in `output`.
  int Run(const std::string& arguments, std::string& output) {
    FILE* pipe = ::popen(("'" + Program() + "' " + arguments + " 2>&1").c_str(), "r");
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::uint32_t RecordFlags() {
    cPakFile pak(folder_.File("data.pak"), true, 0, PAK_COMPRESSION_ZLIB, PAK_READ);
    cVistleIndex index(&pak, true);
    RecordPtr record = index.LoadRecord(1);
    return record ? record->data.flags : 0;
  }

  TempFolder folder_;
  TestServer server_;
};

TEST_F(HeadlessUpdateTest, UpdatesTheDataPakAndInstallsTheModule) {
  server_.server.Get("/aries.pak", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(ModuleBytes(), "application/octet-stream");
  });
  server_.Start();
  std::string output;

  EXPECT_EQ(Run("--update --mode 1", output), 0) << output;

  EXPECT_NE(output.find("Done: Vistle list\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Done: Statistics\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Done: Aries Daily\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Update finished. New content was installed.\n"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(folder_.File("content/aries.pak")), ModuleBytes());
  EXPECT_EQ(RecordFlags() & (FLAG_INSTALLED | FLAG_SCHEDULED), FLAG_INSTALLED);
}

TEST_F(HeadlessUpdateTest, AFailedDownloadGivesExitCodeOne) {
  server_.Start();  // the module is not there: 404
  std::string output;

  EXPECT_EQ(Run("--update", output), 1) << output;

  EXPECT_NE(output.find("Error downloading Aries Daily. HTTP/1.1 404 Not Found Host=127.0.0.1\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("Update failed."), std::string::npos);
  EXPECT_EQ(RecordFlags() & (FLAG_INSTALLED | FLAG_SCHEDULED), FLAG_SCHEDULED);
}

TEST_F(HeadlessUpdateTest, ModeZeroOnlySyncs) {
  server_.Start();
  std::string output;
  EXPECT_EQ(Run("--update --mode 0", output), 0) << output;
  EXPECT_EQ(output.find("Aries Daily"), std::string::npos) << output;
  EXPECT_EQ(RecordFlags() & (FLAG_INSTALLED | FLAG_SCHEDULED), FLAG_SCHEDULED);
}

TEST_F(HeadlessUpdateTest, AnInterruptCancelsTheStalledTransferAndLeavesNoFile) {
  std::atomic<bool> release{false};
  server_.server.Get("/aries.pak", [&](const httplib::Request&, httplib::Response& res) {
    // Stalls (up to 10 s) before answering: only a cancel ends the transfer sooner.
    for (int i = 0; i < 1000 && !release; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    res.set_content(ModuleBytes(), "application/octet-stream");
  });
  server_.Start();
  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(output[1], 1);
    ::dup2(output[1], 2);
    ::execl(Program().c_str(), Program().c_str(), "--update", static_cast<char*>(nullptr));
    ::_exit(99);
  }
  ::close(output[1]);
  std::string text;
  char buffer[256];
  // Waits until the module download has begun, then interrupts.
  while (text.find("Done: Statistics") == std::string::npos) {
    const ssize_t n = ::read(output[0], buffer, sizeof buffer);
    ASSERT_GT(n, 0) << text;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  const auto start = std::chrono::steady_clock::now();
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  const auto took = std::chrono::steady_clock::now() - start;
  for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(output[0]);
  release = true;

  EXPECT_LT(took, std::chrono::milliseconds(2500));
  ASSERT_TRUE(WIFEXITED(status)) << text;
  EXPECT_EQ(WEXITSTATUS(status), 1) << text;
  EXPECT_NE(text.find("Error downloading Aries Daily. User cancelled the operation."),
            std::string::npos)
      << text;
  EXPECT_FALSE(std::filesystem::exists(folder_.File("download/aries.pak")));
  EXPECT_FALSE(std::filesystem::exists(folder_.File("content/aries.pak")));
  EXPECT_EQ(RecordFlags() & (FLAG_INSTALLED | FLAG_SCHEDULED), FLAG_SCHEDULED);
}

TEST_F(HeadlessUpdateTest, AnyOtherCommandLineIsAUsageError) {
  for (const char* arguments : {"", "--update --mode 3", "--update --mode", "/s", "--mode 1"}) {
    std::string output;
    EXPECT_EQ(Run(arguments, output), 2) << arguments;
    EXPECT_EQ(output, "usage: saverhost --update [--mode 0|1|2]\n");
  }
}

}  // namespace
