// Transfers on the worker thread, their end notifications and cancelling.
#include "update/vistle_comm_thread.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fakes/fake_notify.h"
#include "support/temp_folder.h"
#include "support/test_server.h"
#include "support/wait_until.h"

namespace {

using Posted = std::pair<int, std::intptr_t>;

class VistleCommThreadTest : public ::testing::Test {
 protected:
  // The server starts with three routes: a four-byte sync file, a route that holds without
  // answering, and a POST route that stores its body in `body`.
  void SetUp() override {
    server.server.Get("/vistle.syn", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("sync", "application/octet-stream");
    });
    server.server.Get("/silent",
                      [this](const httplib::Request&, httplib::Response&) { server.Hold(); });
    server.server.Post(
        "/stats", [this](const httplib::Request& req, httplib::Response&) { body = req.body; });
    server.Start();
  }

  TempFolder folder;
  TestServer server;
  FakeNotifyTarget target;
  std::string body;
};

TEST_F(VistleCommThreadTest, EachTransferPostsItsResult) {
  cVistleCommThread thread(folder.File("download.log"));
  std::string local = folder.File("vistle.syn");

  // True means the transfer started; the last two arguments are the notify target and the message
  // it receives, with the transfer's result as the posted value.
  ASSERT_TRUE(
      thread.StartDownload(server.Address("/vistle.syn"), local, "Vistle list", &target, 1));
  EXPECT_EQ(target.Take(), Posted(1, 0));
  EXPECT_EQ(ReadWholeFile(local), "sync");

  // The same object serves the next transfer once the last one has posted.
  ASSERT_TRUE(thread.StartDownload(server.Address("/gone"), local, "Aries Daily", &target, 1));
  // No route serves /gone, so 404 is posted as the value.
  EXPECT_EQ(target.Take(), Posted(1, 404));
  EXPECT_EQ(thread.Comm().GetItemText(), "Aries Daily");

  std::vector<std::string> fields{"EditionId=3", "S1=1"};
  ASSERT_TRUE(thread.StartUpload(server.Address("/stats"), &fields, "Statistics", &target, 1));
  EXPECT_EQ(target.Take(), Posted(1, 0));
  EXPECT_EQ(body, "EditionId=3&S1=1");

  // A null field list posts an empty body.
  ASSERT_TRUE(thread.StartUpload(server.Address("/stats"), nullptr, "Statistics", &target, 1));
  EXPECT_EQ(target.Take(), Posted(1, 0));
  EXPECT_EQ(body, "");
}

TEST_F(VistleCommThreadTest, RefusedConnectionPostsMinusOneAsA32BitValue) {
  RefusingPort refusing;
  cVistleCommThread thread(folder.File("download.log"));
  ASSERT_TRUE(thread.StartDownload(refusing.Address("/x"), folder.File("x"), "x", &target, 1));
  auto posted = target.Take();
  ASSERT_TRUE(posted);
  // The value is narrowed to 32 bits before the compare, so the test holds however the negative
  // result was widened into the posted std::intptr_t.
  EXPECT_EQ(static_cast<std::int32_t>(posted->second), -1);
}

TEST_F(VistleCommThreadTest, RequestStopEndsTheTransferAndStillPosts) {
  cVistleCommThread thread(folder.File("download.log"));
  ASSERT_TRUE(
      thread.StartDownload(server.Address("/silent"), folder.File("s"), "Vistle list", &target, 1));
  // A second start while a transfer is running is refused with false.
  EXPECT_FALSE(
      thread.StartDownload(server.Address("/silent"), folder.File("s"), "again", &target, 1));
  ASSERT_TRUE(WaitUntil([&] { return thread.Comm().GetStatusText() == "Vistle list"; }));

  // RequestStop cancels the held transfer; the end is still posted, with -1 since /silent never
  // sent a status line.
  thread.RequestStop();

  auto posted = target.Take();
  ASSERT_TRUE(posted);
  EXPECT_EQ(static_cast<std::int32_t>(posted->second), -1);
  EXPECT_TRUE(thread.StopRequested());
  EXPECT_EQ(thread.Comm().GetErrorText(), "User cancelled the operation.");
}

TEST_F(VistleCommThreadTest, DestroyingARunningThreadCancelsItsTransfer) {
  auto thread = std::make_unique<cVistleCommThread>(folder.File("download.log"));
  ASSERT_TRUE(thread->StartDownload(server.Address("/silent"), folder.File("s"), "Vistle list",
                                    &target, 1));
  ASSERT_TRUE(WaitUntil([&] { return thread->Comm().GetStatusText() == "Vistle list"; }));
  // Exactly one pending notification shows the cancelled transfer still posted its end before the
  // object went away.
  thread.reset();  // returns only because the transfer was cancelled
  EXPECT_EQ(target.Pending(), 1u);
}

}  // namespace
