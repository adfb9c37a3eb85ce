// The shared web context, settings and movie scheme behind every movie and browser control.
#include "platform/gtk/web_engine.h"

#include <algorithm>

#include "platform/gtk/browser_view.h"
#include "platform/gtk/movie_files.h"
#include "platform/gtk/movie_view.h"

namespace platform::gtk {

WebEngine::WebEngine()
    : context_(webkit_web_context_new_ephemeral()),
      settings_(webkit_settings_new_with_settings(
          "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER,
          "enable-developer-extras", FALSE, "javascript-can-open-windows-automatically", FALSE,
          "allow-file-access-from-file-urls", FALSE, "allow-universal-access-from-file-urls", FALSE,
          "enable-webrtc", FALSE, nullptr)) {
  // The engine itself is passed as the handler's data, with no destroy function, so each request
  // can reach `movies_` through it.
  webkit_web_context_register_uri_scheme(context_, kMovieScheme, OnMovieRequest, this, nullptr);
}

WebEngine::~WebEngine() {
  g_object_unref(settings_);
  g_object_unref(context_);
}

std::unique_ptr<MovieControl> WebEngine::CreateMovieControl(Control& parent) {
  return std::make_unique<MovieView>(*this, parent);
}

std::unique_ptr<BrowserControl> WebEngine::CreateBrowserControl(Control& parent) {
  return std::make_unique<BrowserView>(*this, parent);
}

// The first view is given the context directly; each later view is related to the oldest view
// still listed, which puts it in the same context and web process. Once that view is forgotten,
// the next one in the list takes its place.
WebKitWebView* WebEngine::NewView(WebKitUserContentManager* content) {
  GObject* view = nullptr;
  if (views_.empty()) {
    view = G_OBJECT(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "settings",
                                 settings_, "user-content-manager", content, nullptr));
  } else {
    view = G_OBJECT(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", views_.front(),
                                 "settings", settings_, "user-content-manager", content, nullptr));
  }
  // The list holds the pointer without taking a reference of its own, so each view has to be
  // passed to ForgetView before it is destroyed.
  views_.push_back(WEBKIT_WEB_VIEW(view));
  return WEBKIT_WEB_VIEW(view);
}

void WebEngine::ForgetView(WebKitWebView* view) {
  // Clears the view from both the relation list and the movie map, so no later view is related to
  // it and no request is routed through it.
  std::erase(views_, view);
  movies_.erase(view);
}

void WebEngine::ServeMovie(WebKitWebView* view, MovieView* movie) {
  // A second call for the same view replaces its movie.
  movies_[view] = movie;
}

void WebEngine::OnMovieRequest(WebKitURISchemeRequest* request, gpointer self) {
  auto& movies = static_cast<WebEngine*>(self)->movies_;
  // Requests are matched by the view that made them, so a view without a movie, such as a browser,
  // is refused and never reads movie files.
  auto found = movies.find(webkit_uri_scheme_request_get_web_view(request));
  if (found == movies.end()) {
    RefuseMovieRequest(request, "Only a movie reads movie files.");
    return;
  }
  found->second->Serve(request);
}

}  // namespace platform::gtk
