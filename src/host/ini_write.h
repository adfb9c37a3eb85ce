#pragma once
#include <optional>
#include <string>

// The program's own .ini file: the program's path with its extension replaced by ".ini" (added
// when it has none), beside the program, or in the registry folder (created when missing) when
// the program's folder cannot be written.
std::string ProgramIniPath();
// The .ini path for a program file, before the writable-folder choice.
std::string IniPathFor(const std::string& program);

// Writes one entry of an .ini file as the system's profile writer does: no key removes the
// whole section, no value removes the key. Section and key names match whatever their case.
// False when the file cannot be written.
bool WriteIniValue(const std::string& path, const std::string& section,
                   const std::optional<std::string>& key, const std::optional<std::string>& value);
