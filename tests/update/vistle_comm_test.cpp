// cVistleComm's transfers against a loopback server.
#include "update/vistle_comm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <thread>

#include "fakes/fake_system_query.h"
#include "support/temp_folder.h"
#include "support/test_server.h"
#include "support/wait_until.h"

namespace {

using namespace std::chrono_literals;

// The last line of the download log without its level and time prefix.
std::string LastLogText(const std::string& logFile) {
  // The trailing newline is dropped first, so rfind finds the break before the last line and not
  // the file's final terminator.
  std::string text = ReadWholeFile(logFile);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  // With a single line in the log, rfind gives npos and npos + 1 wraps to 0, so the whole text is
  // taken.
  std::string line = text.substr(text.rfind('\n') + 1);
  // ".INFO... 2026-12-16_08:54:39.123 text": the text follows the second blank.
  return line.substr(line.find(' ', line.find(' ') + 1) + 1);
}

// Each test gets its own folder and loopback server; /file.pak serves 3000 bytes of 'x', which the
// success tests compare byte for byte and which also becomes the expected work maximum.
class VistleCommTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests register further routes of their own after SetUp and only then call Start.
    server.server.Get("/file.pak", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(3000, 'x'), "application/octet-stream");
    });
  }
  std::string LogFile() const { return folder.File("download.log"); }
  std::string Target() const { return folder.File("file.pak"); }

  TempFolder folder;
  TestServer server;
};

// The status already reads "Connecting to host..." before any transfer; after success it reads
// "Disconnected", and both work max and position equal the 3000-byte body.
TEST_F(VistleCommTest, DownloadWritesTheFileAndLogsSuccess) {
  server.Start();
  cVistleComm comm(LogFile());
  EXPECT_EQ(comm.GetStatusText(), "Connecting to host...");

  // Success is reported as 0, not as the HTTP status 200.
  EXPECT_EQ(comm.Download(server.Address("/file.pak"), Target(), "Aries Daily"), 0);

  EXPECT_EQ(ReadWholeFile(Target()), std::string(3000, 'x'));
  EXPECT_EQ(comm.GetErrorText(), "");
  EXPECT_EQ(comm.GetItemText(), "Aries Daily");
  EXPECT_EQ(comm.GetStatusText(), "Disconnected");
  EXPECT_EQ(comm.GetWorkMax(), 3000);
  EXPECT_EQ(comm.GetWorkPosition(), 3000);
  EXPECT_EQ(LastLogText(LogFile()), "Download success: Aries Daily");
  EXPECT_NE(ReadWholeFile(LogFile()).find(".INFO... "), std::string::npos);
}

// The existing 5000-byte file is longer than the 3000-byte body, so writing over it without
// truncating would leave 2000 trailing 'o' characters and fail the comparison.
TEST_F(VistleCommTest, DownloadReplacesAnExistingFile) {
  server.Start();
  std::ofstream(Target()) << std::string(5000, 'o');
  cVistleComm comm(LogFile());
  EXPECT_EQ(comm.Download(server.Address("/file.pak"), Target(), "Aries Daily"), 0);
  EXPECT_EQ(ReadWholeFile(Target()), std::string(3000, 'x'));
}

TEST_F(VistleCommTest, HeadNotFoundFailsWithoutCreatingTheFile) {
  server.Start();
  cVistleComm comm(LogFile());

  // A 404 comes back as the result itself; the error text is the status line followed by " Host="
  // and the host.
  EXPECT_EQ(comm.Download(server.Address("/missing.pak"), Target(), "Aries Daily"), 404);

  EXPECT_FALSE(std::filesystem::exists(Target()));
  EXPECT_EQ(comm.GetErrorText(), "HTTP/1.1 404 Not Found Host=127.0.0.1");
  EXPECT_EQ(LastLogText(LogFile()),
            "Download failed: Aries Daily. HTTP/1.1 404 Not Found Host=127.0.0.1");
  // Failures are logged at the ".ERROR.. " level, successes at ".INFO... ".
  EXPECT_NE(ReadWholeFile(LogFile()).find(".ERROR.. "), std::string::npos);
}

TEST_F(VistleCommTest, RefusedConnectionGivesMinusOne) {
  RefusingPort refusing;
  cVistleComm comm(LogFile());

  // No status line is ever read from a refused connection, so the result is -1.
  EXPECT_EQ(comm.Download(refusing.Address("/file.pak"), Target(), "Vistle list"), -1);

  EXPECT_FALSE(std::filesystem::exists(Target()));
  std::string error = comm.GetErrorText();
  // Only part of the connection error is pinned, plus the Host suffix that every error text
  // carries.
  EXPECT_NE(error.find("Couldn't connect to server"), std::string::npos) << error;
  EXPECT_TRUE(error.ends_with(" Host=127.0.0.1")) << error;
  EXPECT_EQ(comm.GetStatusText(), "Connecting to host...");  // never connected
}

TEST_F(VistleCommTest, ServerClosingMidBodyLeavesNoPartialFile) {
  server.server.Get("/cut.pak", [](const httplib::Request&, httplib::Response& res) {
    // The provider writes 500 of the 1000 announced bytes and then returns false, so the body
    // stops short.
    res.set_content_provider(1000, "application/octet-stream",
                             [](std::size_t, std::size_t, httplib::DataSink& sink) {
                               sink.write(std::string(500, 'y').data(), 500);
                               return false;  // drops the connection half-way
                             });
  });
  server.Start();
  cVistleComm comm(LogFile());

  // The result is 200, the status line read, although the transfer failed; only success maps to 0.
  EXPECT_EQ(comm.Download(server.Address("/cut.pak"), Target(), "Aries Daily"), 200);

  // The half-received body is removed rather than left as a partial file.
  EXPECT_FALSE(std::filesystem::exists(Target()));
  EXPECT_TRUE(comm.GetErrorText().ends_with(" Host=127.0.0.1")) << comm.GetErrorText();
  EXPECT_TRUE(LastLogText(LogFile()).starts_with("Download failed: Aries Daily. "));
}

TEST_F(VistleCommTest, UncreatableFileReportsTheSystemTextOnOneLine) {
  server.Start();
  cVistleComm comm(LogFile());
  // The newline makes the path uncreatable; the expected text shows it replaced by a blank, so the
  // error and the log entry each stay on one line.
  std::string target = folder.File("no\nsuch/file.pak");

  // The HTTP exchange itself succeeded, so the result is 200 while the failure comes from creating
  // the local file.
  EXPECT_EQ(comm.Download(server.Address("/file.pak"), target, "Aries Daily"), 200);

  std::string expected =
      "No such file or directory " + folder.File("no such/file.pak") + " Host=127.0.0.1";
  EXPECT_EQ(comm.GetErrorText(), expected);
  EXPECT_EQ(LastLogText(LogFile()), "Download failed: Aries Daily. " + expected);
}

TEST_F(VistleCommTest, OnlyWebSchemesAreFetched) {
  server.server.Get("/elsewhere", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/hostname");
  });
  server.Start();
  std::ofstream(folder.File("secret")) << "secret";
  cVistleComm comm(LogFile());
  for (const std::string& address :
       {"file://" + folder.File("secret"), std::string("ftp://127.0.0.1/file.pak"),
        server.Address("/elsewhere")}) {
    SCOPED_TRACE(address);
    // Only a non-zero result is required; the exact code is not pinned here.
    EXPECT_NE(comm.Download(address, Target(), "Aries Daily"), 0);
    EXPECT_FALSE(std::filesystem::exists(Target()));
  }
}

TEST_F(VistleCommTest, ProgressFollowsTheBytes) {
  // The provider is called at offset 0 and then at 1000; Hold on the second call stalls the server
  // after the first 1000 bytes until Release, so progress can be read mid-transfer.
  server.server.Get("/slow.pak", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(2000, "application/octet-stream",
                             [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               if (offset > 0) server.Hold();  // second half after the check
                               sink.write(std::string(1000, 'z').data(), 1000);
                               return true;
                             });
  });
  server.Start();
  cVistleComm comm(LogFile());
  // Download blocks, so it runs on another thread while this one polls the getters during the
  // transfer.
  auto done = std::async(std::launch::async, [&] {
    return comm.Download(server.Address("/slow.pak"), Target(), "Taurus Daily");
  });
  WaitUntil([&] { return comm.GetWorkPosition() >= 1000; });
  // Exactly 1000 because the server holds the rest; the maximum of 2000 comes from the announced
  // length.
  EXPECT_EQ(comm.GetWorkPosition(), 1000);
  EXPECT_EQ(comm.GetWorkMax(), 2000);
  EXPECT_EQ(comm.GetStatusText(), "Taurus Daily");  // connected: the item is shown
  server.Release();
  EXPECT_EQ(done.get(), 0);
  EXPECT_EQ(comm.GetWorkPosition(), 2000);
  EXPECT_EQ(comm.GetStatusText(), "Disconnected");
  // ResetWork zeroes both the position and the maximum.
  comm.ResetWork();
  EXPECT_EQ(comm.GetWorkPosition(), 0);
  EXPECT_EQ(comm.GetWorkMax(), 0);
}

// A server that sends nothing at all, or stops in the middle of the body: Cancel ends the
// transfer at once, with the user's text and no file left behind. The transfer would otherwise
// wait for ever, so a missing cancel shows as a hang, caught by the guard below.
TEST_F(VistleCommTest, CancelEndsAStalledTransfer) {
  // The handler holds before writing any response, so not even a status line arrives.
  server.server.Get("/silent.pak",
                    [this](const httplib::Request&, httplib::Response&) { server.Hold(); });
  server.server.Get("/stuck.pak", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(2000, "application/octet-stream",
                             [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               if (offset > 0) server.Hold();
                               sink.write(std::string(1000, 'z').data(), 1000);
                               return true;
                             });
  });
  server.Start();
  struct Case {
    const char* path;
    int result;       // the last status line read
    int bytesBefore;  // what arrives before the stall
  };
  // For /silent.pak nothing is read, so the result is -1 and no bytes are awaited; for /stuck.pak
  // the headers and 1000 bytes arrive first, so the result is 200.
  for (Case c : {Case{"/silent.pak", -1, 0}, Case{"/stuck.pak", 200, 1000}}) {
    SCOPED_TRACE(c.path);
    // A fresh comm per case, since a cancelled comm fails every later transfer, as the next test
    // shows.
    cVistleComm comm(LogFile());
    auto done = std::async(std::launch::async, [&] {
      return comm.Download(server.Address(c.path), Target(), "Gemini Daily");
    });
    // Cancel is called only once the item text shows as status, that is after connecting, and the
    // expected bytes have arrived, so it hits the stall and not the connect.
    EXPECT_TRUE(WaitUntil([&] {
      return comm.GetStatusText() == "Gemini Daily" && comm.GetWorkPosition() >= c.bytesBefore;
    }));
    comm.Cancel();
    ASSERT_EQ(done.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(done.get(), c.result);
    EXPECT_EQ(comm.GetErrorText(), "User cancelled the operation.");
    EXPECT_EQ(LastLogText(LogFile()),
              "Download failed: Gemini Daily. User cancelled the operation.");
    EXPECT_FALSE(std::filesystem::exists(Target()));
  }
}

TEST_F(VistleCommTest, ACancelledCommFailsEveryLaterTransfer) {
  server.Start();
  cVistleComm comm(LogFile());
  // Cancelling before any transfer sets a state that later calls keep: Download returns -1, and
  // Upload is refused the same way.
  comm.Cancel();
  EXPECT_EQ(comm.Download(server.Address("/file.pak"), Target(), "Aries Daily"), -1);
  EXPECT_EQ(comm.GetErrorText(), "User cancelled the operation.");
  EXPECT_EQ(comm.Upload(server.Address("/stats"), {}, "Statistics"), -1);
  // Uploads log "Upload" where downloads log "Download".
  EXPECT_EQ(LastLogText(LogFile()), "Upload failed: Statistics. User cancelled the operation.");
}

TEST_F(VistleCommTest, UploadPostsTheFormFields) {
  struct Seen {
    std::string body, type, length;
  };
  Seen seen;
  // The handler copies body and headers into seen so they can be checked after each Upload
  // returns; its response body plays no part in the result.
  server.server.Post("/stats", [&](const httplib::Request& req, httplib::Response& res) {
    seen = {req.body, req.get_header_value("Content-Type"), req.get_header_value("Content-Length")};
    res.set_content("ignored", "text/plain");
  });
  server.Start();
  cVistleComm comm(LogFile());

  // The fields are joined with '&' into a form-encoded POST body.
  EXPECT_EQ(comm.Upload(server.Address("/stats"), {"EditionId=0", "S1=2"}, "Statistics"), 0);
  EXPECT_EQ(seen.body, "EditionId=0&S1=2");
  EXPECT_EQ(seen.type, "application/x-www-form-urlencoded");
  EXPECT_EQ(LastLogText(LogFile()), "Upload success: Statistics");

  // With no fields, an empty POST with Content-Length 0 is still sent with the form content type,
  // here with the values carried in the query.
  EXPECT_EQ(comm.Upload(server.Address("/stats?EditionId=0&S1=2"), {}, "Statistics"), 0);
  EXPECT_EQ(seen.body, "");
  EXPECT_EQ(seen.length, "0");
  EXPECT_EQ(seen.type, "application/x-www-form-urlencoded");
}

TEST_F(VistleCommTest, UploadRefusedByTheServer) {
  server.server.Post("/stats",
                     [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  server.Start();
  cVistleComm comm(LogFile());
  // A 500 on upload is returned as the result, with the status line and host as the error text.
  EXPECT_EQ(comm.Upload(server.Address("/stats"), {}, "Statistics"), 500);
  EXPECT_EQ(comm.GetErrorText(), "HTTP/1.1 500 Internal Server Error Host=127.0.0.1");
  EXPECT_EQ(LastLogText(LogFile()),
            "Upload failed: Statistics. HTTP/1.1 500 Internal Server Error Host=127.0.0.1");
}

TEST(IsOnlineTest, AsksTheSystemQuery) {
  FakeSystemQuery system;
  for (bool online : {true, false}) {
    system.online = online;
    // IsOnline takes no arguments, yet its result follows the fake's online field for both values.
    EXPECT_EQ(IsOnline(), online);
  }
}

}  // namespace
