#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/control.h"

namespace platform {

// The movie runtime's version: major in the high 16 bits, minor in the low 16 bits.
constexpr std::int32_t kMovieRuntimeVersion = 0x00010000;

// Plays a movie (an HTML document whose other files sit in its folder; see docs/movies.md),
// passes text variables both ways and delivers the movie's commands. Every call returns at once:
// calls made before the movie is ready are kept and applied in order when it is.
class MovieControl : public Control {
 public:
  // Receives a command the movie sent with movie.fscommand(command, args).
  using FSCommandHandler = std::function<void(const std::string& command, const std::string& args)>;

  // Replaces the shown movie with the file at `path`; the movie starts playing by itself and
  // its own folder is the only one it may read. Only layer 0 exists: another layer throws
  // std::invalid_argument.
  virtual void LoadMovie(int layer, const std::string& path) = 0;
  virtual void SetVariable(const std::string& name, const std::string& value) = 0;
  // The variable's latest value as set by the host or the movie; "" when unset. Never waits for
  // the movie: values the movie sets arrive in the host's main loop.
  virtual std::string GetVariable(const std::string& name) const = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  // Puts every animation of the movie back to its start, playing or not.
  virtual void Rewind() = 0;
  // False once the host or the movie stopped it, or its finite animations all ended.
  virtual bool IsPlaying() const = 0;
  // With loop on, the movie's end rewinds and plays it again instead of stopping it.
  virtual void SetLoop(bool loop) = 0;
  virtual std::int32_t Version() const = 0;
  virtual void SetFSCommandHandler(FSCommandHandler handler) = 0;
  // Called when each loaded movie draws its first animation frame: the moment it is seen.
  virtual void SetFirstFrameHandler(std::function<void()> handler) = 0;
};

}  // namespace platform
