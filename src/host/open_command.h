#pragma once
#include <optional>
#include <string>

// Carries out a command that content asked for: an address (any "scheme:" text) or a document
// opens with the desktop's default handler; a program starts with the parameters, never through
// a shell, so the text cannot chain other commands. The error text when it failed.
std::optional<std::string> OpenCommand(const std::string& file, const std::string& parameters);

// Whether the text starts with a URI scheme ("http:", "mailto:" ...).
bool HasUriScheme(const std::string& text);
