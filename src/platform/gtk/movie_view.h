#pragma once
#include <webkit2/webkit2.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gtk/placed_view.h"
#include "platform/movie_control.h"

namespace platform::gtk {

class WebEngine;

// The movie control on a web view. The host keeps a mirror of the movie's variables and playing
// state, so queries never wait for the movie. Variables set before the movie's document is
// requested start with it; later calls wait until its runtime is ready and are applied in order.
class MovieView : public PlacedControl<MovieControl> {
 public:
  MovieView(WebEngine& engine, Control& parent);
  ~MovieView() override;

  void LoadMovie(int layer, const std::string& path) override;
  void SetVariable(const std::string& name, const std::string& value) override;
  std::string GetVariable(const std::string& name) const override;
  void Play() override;
  void Stop() override;
  void Rewind() override;
  bool IsPlaying() const override { return playing_; }
  void SetLoop(bool loop) override;
  std::int32_t Version() const override { return kMovieRuntimeVersion; }
  void SetFSCommandHandler(FSCommandHandler handler) override { fsCommand_ = std::move(handler); }
  void SetFirstFrameHandler(std::function<void()> handler) override {
    firstFrame_ = std::move(handler);
  }

  // Answers a request of this view on the movie scheme.
  void Serve(WebKitURISchemeRequest* request);

 private:
  struct Call {
    std::string command, name, value;
    unsigned sequence;
  };

  void Send(const char* command, const std::string& name = {}, const std::string& value = {});
  void Deliver(const Call& call);
  void StartRuntime();
  void OnMessage(JSCValue* message);

  static void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                              gpointer self);
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError*,
                               gpointer self);
  static void OnProcessEnded(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);

  WebKitUserContentManager* Content() const;

  GCancellable* cancellable_;
  FSCommandHandler fsCommand_;
  std::function<void()> firstFrame_;

  // The loaded movie.
  std::string folder_, fileName_, address_;
  unsigned generation_ = 0;
  bool started_ = false;  // its document was requested: the runtime holds the state so far
  bool ready_ = false;    // its runtime runs and takes calls
  std::vector<Call> pending_;

  // The mirror.
  std::map<std::string, std::string> variables_;
  bool playing_ = false;
  bool loop_ = false;
  unsigned sequence_ = 0;       // of the latest host call
  unsigned stateSequence_ = 0;  // of the latest host Play or Stop
};

}  // namespace platform::gtk
