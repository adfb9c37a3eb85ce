// Movie-scheme addresses and serving a movie the files of its own folder, and nothing else.
#include "platform/gtk/movie_files.h"

#include <fcntl.h>
#include <gio/gunixinputstream.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/gtk/web_engine.h"

namespace platform::gtk {
namespace {

// The movie's own scheme is its only source: no network, no other files, no plugins.
constexpr const char* kMoviePolicy =
    "default-src saverhost-movie: 'unsafe-inline' 'unsafe-eval' data: blob:; "
    "object-src 'none'; base-uri 'none'; form-action 'none'";

// Requests naming any other host are refused.
constexpr const char* kMovieHost = "movie";

// Refuses empty names, "." and "..", and any slash, backslash or NUL, so a name cannot point
// outside the movie's folder. The set is built with length 3 so that it holds the NUL.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Empty when unescaping fails, and IsPlainName then refuses the empty name.
std::string Unescaped(const std::string& text) {
  std::unique_ptr<char, decltype(&g_free)> plain(
      g_uri_unescape_string(text.c_str(), nullptr), g_free);
  return plain ? std::string(plain.get()) : std::string();
}

// Guessed from the name alone, without looking at the data; octet-stream when no MIME type is
// known.
std::string MimeType(const std::string& name) {
  std::unique_ptr<char, decltype(&g_free)> type(
      g_content_type_guess(name.c_str(), nullptr, 0, nullptr), g_free);
  std::unique_ptr<char, decltype(&g_free)> mime(g_content_type_get_mime_type(type.get()), g_free);
  return mime ? mime.get() : "application/octet-stream";
}

}  // namespace

// The name is escaped whole, with slashes too, so generation 3 and "a b.html" give the movie
// scheme followed by ://movie/3/a%20b.html.
std::string MovieAddress(unsigned generation, const std::string& name) {
  std::unique_ptr<char, decltype(&g_free)> escaped(
      g_uri_escape_string(name.c_str(), nullptr, FALSE), g_free);
  return std::string(WebEngine::kMovieScheme) + "://" + kMovieHost + "/" +
         std::to_string(generation) + "/" + escaped.get();
}

// The URI is parsed with its escapes kept. The first slash after the leading one splits the
// generation from the name, and the name is unescaped only after that split. So "/3/a%2Fb" gives
// the name "a/b", which IsPlainName refuses.
std::optional<MovieFile> RequestedMovieFile(WebKitURISchemeRequest* request) {
  std::unique_ptr<GUri, decltype(&g_uri_unref)> uri(
      g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr),
      g_uri_unref);
  if (!uri || g_strcmp0(g_uri_get_host(uri.get()), kMovieHost) != 0) return std::nullopt;
  std::string path = g_uri_get_path(uri.get());
  auto slash = path.find('/', 1);
  if (path.empty() || path[0] != '/' || slash == std::string::npos) return std::nullopt;
  std::string generation = path.substr(1, slash - 1);
  // At most nine digits, so stoul always fits an unsigned: 999999999 is below 2^32.
  if (generation.empty() || generation.find_first_not_of("0123456789") != std::string::npos ||
      generation.size() > 9) {
    return std::nullopt;
  }
  MovieFile file{static_cast<unsigned>(std::stoul(generation)), Unescaped(path.substr(slash + 1))};
  if (!IsPlainName(file.name)) return std::nullopt;
  return file;
}

void ServeFolderFile(WebKitURISchemeRequest* request, const std::string& folder,
                     const std::string& name) {
  // O_NOFOLLOW refuses a symbolic link as the last part of the path.
  int fd = open((folder + "/" + name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat info {};
  // The type check is made on the descriptor that was opened, so the file served is the one
  // checked. A directory or device is refused with "not a plain file"; a failed open gives the
  // errno text.
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    std::string reason = fd < 0 ? std::strerror(errno) : "not a plain file";
    if (fd >= 0) close(fd);
    RefuseMovieRequest(request, name + ": " + reason);
    return;
  }
  // TRUE gives the descriptor to the stream, which closes it.
  GInputStream* stream = g_unix_input_stream_new(fd, TRUE);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, info.st_size);
  webkit_uri_scheme_response_set_content_type(response, MimeType(name).c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Makes the page's own content policy apply to every file it loads, and keeps those files out of
  // the cache.
  soup_message_headers_append(headers, "Content-Security-Policy", kMoviePolicy);
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

// Ends the request with a permission-denied error that carries the message.
void RefuseMovieRequest(WebKitURISchemeRequest* request, const std::string& message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, message.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

}  // namespace platform::gtk
