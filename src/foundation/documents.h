#pragma once
#include <cstdint>
#include <string>

// The help context that stands for the help file's contents page.
constexpr int kHelpContents = 9999;

// The file: address of a path; a relative path counts from the working folder.
std::string FileAddress(const std::string& path);
// Opens a file (the download log) with the desktop's default handler. 0 on success; the errno
// of a file that cannot be read; ENOSYS when no handler opened it.
std::uint32_t OpenDocument(const std::string& path);

// The address of one topic of the HTML help file: its file: address with "#context-N" (the
// contents page is "#context-9999").
std::string HelpTopicAddress(const std::string& helpFile, int context);
// Opens the topic in the default browser; 0 on success, else an error code.
std::uint32_t OpenHelpTopic(const std::string& helpFile, int context);
