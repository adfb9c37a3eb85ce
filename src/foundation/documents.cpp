// Opening local documents (the download log, topics of the help file) with default handlers.
#include "foundation/documents.h"

#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "foundation/browser.h"
#include "platform/shell.h"

std::string FileAddress(const std::string& path) {
  std::error_code ec;
  const std::string absolute = std::filesystem::absolute(path, ec).string();
  // GLib escapes every character an address cannot hold, so any file name gives one address.
  gchar* uri = g_filename_to_uri(ec ? path.c_str() : absolute.c_str(), nullptr, nullptr);
  std::string address = uri ? uri : "file://" + path;
  g_free(uri);
  return address;
}

std::uint32_t OpenDocument(const std::string& path) {
  if (path.empty()) return ENOENT;
  if (::access(path.c_str(), R_OK) != 0) return static_cast<std::uint32_t>(errno);
  return platform::GetShell().OpenAddress(FileAddress(path)) == 0 ? 0 : ENOSYS;
}

std::string HelpTopicAddress(const std::string& helpFile, int context) {
  return FileAddress(helpFile) + "#context-" + std::to_string(context);
}

std::uint32_t OpenHelpTopic(const std::string& helpFile, int context) {
  return OpenInBrowser(HelpTopicAddress(helpFile, context));
}
