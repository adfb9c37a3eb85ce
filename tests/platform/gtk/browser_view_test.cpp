// The browser control on WebKitGTK against a loopback server: its own first navigation, links
// and frames through the before-navigate event, and the engine's own rules for web pages.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/gtk/web_engine.h"
#include "support/test_server.h"
#include "web_test_window.h"

namespace {

class BrowserTest : public ::testing::Test {
 protected:
  BrowserTest() {
    // The page follows a link and loads a frame; both report back by being requested.
    server.server.Get("/page", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(R"(<a id="link" href="/link">link</a><script>
          fetch('file:///etc/hostname').then(() => fetch('/file-read'), () => fetch('/file-blocked'));
          const frame = document.createElement('iframe');
          frame.src = '/frame';
          document.body.appendChild(frame);
          setTimeout(() => document.getElementById('link').click(), 200);
        </script>)", "text/html");
    });
    server.server.Get(".*", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<p>ok</p>", "text/html");
    });
    // The engine opens connections ahead of requests; the server waits for them when it stops.
    server.server.set_keep_alive_timeout(1);
    server.server.set_logger([this](const httplib::Request& request, const httplib::Response&) {
      std::lock_guard guard(lock);
      requested.insert(request.path);
    });
    server.Start();
    browser->SetBeforeNavigateHandler([this](const std::string& address, bool& cancel) {
      navigations.push_back(address);
      cancel = navigations.size() > 1 && cancelLater;
    });
  }
  bool Requested(const std::string& path) {
    std::lock_guard guard(lock);
    return requested.count(path) > 0;
  }

  TestWindow window;
  platform::gtk::WebEngine engine;
  TestServer server;
  std::mutex lock;
  std::set<std::string> requested;
  std::vector<std::string> navigations;
  bool cancelLater = true;
  std::unique_ptr<platform::BrowserControl> browser = engine.CreateBrowserControl(window);
};

TEST_F(BrowserTest, LinksAndFramesAreAskedAboutAndNothingIsSentWhenCancelled) {
  browser->Navigate(server.Address("/page"));
  ASSERT_TRUE(RunUntil([&] { return navigations.size() >= 3; })) << navigations.size();
  EXPECT_EQ(navigations[0], server.Address("/page"));
  std::set<std::string> later(navigations.begin() + 1, navigations.end());
  EXPECT_EQ(later, (std::set<std::string>{server.Address("/frame"), server.Address("/link")}));
  ASSERT_TRUE(RunUntil([&] { return Requested("/file-blocked"); }));
  RunFor(500);
  std::lock_guard guard(lock);
  EXPECT_EQ(requested, (std::set<std::string>{"/page", "/file-blocked"}));
}

TEST_F(BrowserTest, NavigationsThatAreNotCancelledGoAhead) {
  cancelLater = false;
  browser->Navigate(server.Address("/page"));
  EXPECT_TRUE(RunUntil([&] { return Requested("/frame") && Requested("/link"); }));
  EXPECT_FALSE(Requested("/file-read"));
}

}  // namespace
