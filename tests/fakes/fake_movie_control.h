#pragma once
#include <map>
#include <string>
#include <vector>

#include "fakes/fake_controls.h"
#include "platform/movie_control.h"

// Records what the host asks of the movie, in order ("LoadMovie 0 /path", "SetVariable name=value",
// "Play", "Stop", "Rewind", "SetLoop 1", "SetEnabled 0", "SetFocus", "SendChar 97"); queries are
// not recorded. Answers GetVariable from `variables`, which the test may fill as the movie would.
class FakeMovieControl : public FakeControl<platform::MovieControl> {
 public:
  void LoadMovie(int layer, const std::string& path) override {
    Record("LoadMovie " + std::to_string(layer) + " " + path);
    playing = true;
  }
  void SetVariable(const std::string& name, const std::string& value) override {
    Record("SetVariable " + name + "=" + value);
    variables[name] = value;
  }
  std::string GetVariable(const std::string& name) const override {
    auto found = variables.find(name);
    return found == variables.end() ? std::string() : found->second;
  }
  void Play() override {
    Record("Play");
    playing = true;
  }
  void Stop() override {
    Record("Stop");
    playing = false;
  }
  void Rewind() override { Record("Rewind"); }
  bool IsPlaying() const override { return playing; }
  void SetLoop(bool on) override {
    Record(std::string("SetLoop ") + (on ? "1" : "0"));
    loop = on;
  }
  void SetEnabled(bool on) override {
    Record(std::string("SetEnabled ") + (on ? "1" : "0"));
    enabled = on;
  }
  std::int32_t Version() const override { return version; }
  void SetFSCommandHandler(FSCommandHandler handler) override { handler_ = std::move(handler); }
  void SetFirstFrameHandler(std::function<void()> handler) override {
    firstFrame_ = std::move(handler);
  }
  void SetFocus() override { Record("SetFocus"); }
  void SendChar(unsigned code) override { Record("SendChar " + std::to_string(code)); }

  // Sends a command as the movie's movie.fscommand would; false when no handler is installed.
  bool RaiseFSCommand(const std::string& command, const std::string& args) {
    if (!handler_) return false;
    handler_(command, args);
    return true;
  }
  // The movie draws its first frame; false when no handler is installed.
  bool RaiseFirstFrame() {
    if (!firstFrame_) return false;
    firstFrame_();
    return true;
  }
  // The recorded calls that start with `prefix`, in order.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> matching;
    for (const auto& call : calls) {
      if (call.rfind(prefix, 0) == 0) matching.push_back(call);
    }
    return matching;
  }

  std::vector<std::string> calls;
  std::map<std::string, std::string> variables;
  bool playing = false;
  bool loop = false;
  std::int32_t version = platform::kMovieRuntimeVersion;

 private:
  void Record(std::string call) { calls.push_back(std::move(call)); }
  FSCommandHandler handler_;
  std::function<void()> firstFrame_;
};
