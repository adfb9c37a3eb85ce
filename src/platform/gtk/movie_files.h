#pragma once
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace platform::gtk {

// Where a movie's files are found: the movie loaded as `generation` (unique in the program) and a
// file name inside its folder.
struct MovieFile {
  unsigned generation = 0;
  std::string name;
};

// The movie-scheme address of a file of the movie loaded as `generation`.
std::string MovieAddress(unsigned generation, const std::string& name);
// The movie file a request asks for; nothing when its address is not one MovieAddress makes or
// names anything but a plain file name (no folders, no "." or "..").
std::optional<MovieFile> RequestedMovieFile(WebKitURISchemeRequest* request);

// Answers with the regular file `name` of `folder` (never through a symbolic link), under a
// content security policy that allows the movie scheme and inline code only.
void ServeFolderFile(WebKitURISchemeRequest* request, const std::string& folder,
                     const std::string& name);
void RefuseMovieRequest(WebKitURISchemeRequest* request, const std::string& message);

}  // namespace platform::gtk
