// `saverhost --update` run as a program: it updates a data pak made by `paktool data` from a
// sync file made by `paktool sync`, served with a module file from 127.0.0.1.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/vistle_index.h"
#include "foundation/registry.h"
#include "paktool/commands.h"
#include "support/child_process.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "support/test_server.h"
#include "support/wait_until.h"

namespace {

const std::string kModule(4096, 'a');

class HeadlessUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_.File("registry"));
    for (const char* sub : {"content", "download"})
      std::filesystem::create_directory(folder_.File(sub));
    registryDir_.emplace("SAVERHOST_REGISTRY_DIR", folder_.File("registry"));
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
  // Runs the program with `arguments`; its exit code (-1 when it had not ended within a minute),
  // with stdout and stderr in `output`.
  int Run(std::vector<std::string> arguments, std::string& output) {
    arguments.insert(arguments.begin(), Program());
    ChildProcess program(arguments);
    const std::optional<int> code = program.Wait(std::chrono::minutes(1));
    output = program.Output();
    return code.value_or(-1);
  }
  std::uint32_t RecordFlags() {
    cPakFile pak(folder_.File("data.pak"), true, 0, PAK_COMPRESSION_ZLIB, PAK_READ);
    cVistleIndex index(&pak, true);
    RecordPtr record = index.LoadRecord(1);
    return record ? record->data.flags : 0;
  }

  TempFolder folder_;
  std::optional<ScopedEnv> registryDir_;
  TestServer server_;
};

TEST_F(HeadlessUpdateTest, UpdatesTheDataPakAndInstallsTheModule) {
  server_.server.Get("/aries.pak", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(kModule, "application/octet-stream");
  });
  server_.Start();
  std::string output;

  EXPECT_EQ(Run({"--update", "--mode", "1"}, output), 0) << output;

  EXPECT_NE(output.find("Done: Vistle list\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Done: Statistics\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Done: Aries Daily\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Update finished. New content was installed.\n"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(folder_.File("content/aries.pak")), kModule);
  EXPECT_EQ(RecordFlags() & (FLAG_INSTALLED | FLAG_SCHEDULED), FLAG_INSTALLED);
}

TEST_F(HeadlessUpdateTest, AFailedDownloadGivesExitCodeOne) {
  server_.Start();  // the module is not there: 404
  std::string output;

  EXPECT_EQ(Run({"--update"}, output), 1) << output;

  EXPECT_NE(output.find("Error downloading Aries Daily. HTTP/1.1 404 Not Found Host=127.0.0.1\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("Update failed."), std::string::npos);
  EXPECT_EQ(RecordFlags() & (FLAG_INSTALLED | FLAG_SCHEDULED), FLAG_SCHEDULED);
}

TEST_F(HeadlessUpdateTest, ModeZeroOnlySyncs) {
  server_.Start();
  std::string output;
  EXPECT_EQ(Run({"--update", "--mode", "0"}, output), 0) << output;
  EXPECT_EQ(output.find("Aries Daily"), std::string::npos) << output;
  EXPECT_EQ(RecordFlags() & (FLAG_INSTALLED | FLAG_SCHEDULED), FLAG_SCHEDULED);
}

TEST_F(HeadlessUpdateTest, AnInterruptCancelsTheStalledTransferAndLeavesNoFile) {
  // Shared, because a handler may still run when the test body has gone.
  const auto asked = std::make_shared<std::atomic<bool>>(false);
  server_.server.Get("/aries.pak", [this, asked](const httplib::Request&, httplib::Response& res) {
    // Answers only when the test ends: nothing but a cancel ends the transfer before that.
    *asked = true;
    server_.Hold();
    res.set_content(kModule, "application/octet-stream");
  });
  server_.Start();
  ChildProcess program({Program(), "--update"});
  // Interrupts once the module download has begun.
  ASSERT_TRUE(program.ReadUntil("Done: Statistics")) << program.Output();
  ASSERT_TRUE(WaitUntil([&] { return asked->load(); })) << program.Output();
  ::kill(program.Pid(), SIGTERM);

  // The program ends although the server still holds the module back.
  const std::optional<int> code = program.Wait();
  ASSERT_TRUE(code.has_value()) << "still running after the interrupt\n" << program.Output();
  EXPECT_EQ(*code, 1) << program.Output();
  EXPECT_NE(program.Output().find("Error downloading Aries Daily. User cancelled the operation."),
            std::string::npos)
      << program.Output();
  EXPECT_FALSE(std::filesystem::exists(folder_.File("download/aries.pak")));
  EXPECT_FALSE(std::filesystem::exists(folder_.File("content/aries.pak")));
  EXPECT_EQ(RecordFlags() & (FLAG_INSTALLED | FLAG_SCHEDULED), FLAG_SCHEDULED);
}

TEST_F(HeadlessUpdateTest, AnyOtherCommandLineIsAUsageError) {
  const std::vector<std::string> usages[] = {
      {}, {"--update", "--mode", "3"}, {"--update", "--mode"}, {"/s"}, {"--mode", "1"}};
  for (const std::vector<std::string>& arguments : usages) {
    std::string output;
    EXPECT_EQ(Run(arguments, output), 2) << testing::PrintToString(arguments);
    EXPECT_EQ(output, "usage: saverhost --update [--mode 0|1|2]\n");
  }
}

}  // namespace
