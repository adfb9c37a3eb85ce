#pragma once
#include <webkit2/webkit2.h>

#include <map>
#include <vector>

#include "platform/web_controls.h"

namespace platform::gtk {

class MovieView;

// The program's one web engine: a web context without stored site data, one set of settings
// (hardware acceleration off), and the movie scheme that serves each movie its own folder. Every
// view it makes is related to the first one alive, so all of them share one web process.
class WebEngine : public WebControls {
 public:
  // The scheme movies are served through; nothing else answers on it.
  static constexpr const char* kMovieScheme = "saverhost-movie";

  WebEngine();
  ~WebEngine() override;
  WebEngine(const WebEngine&) = delete;
  WebEngine& operator=(const WebEngine&) = delete;

  std::unique_ptr<MovieControl> CreateMovieControl(Control& parent) override;
  std::unique_ptr<BrowserControl> CreateBrowserControl(Control& parent) override;

  // A new view (floating reference) showing with `content`'s scripts and message handlers.
  WebKitWebView* NewView(WebKitUserContentManager* content);
  void ForgetView(WebKitWebView* view);
  // Requests on the movie scheme from `view` go to `movie`.
  void ServeMovie(WebKitWebView* view, MovieView* movie);

 private:
  static void OnMovieRequest(WebKitURISchemeRequest* request, gpointer self);

  WebKitWebContext* context_;
  WebKitSettings* settings_;
  std::vector<WebKitWebView*> views_;
  std::map<WebKitWebView*, MovieView*> movies_;
};

}  // namespace platform::gtk
