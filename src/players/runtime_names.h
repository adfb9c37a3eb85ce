#pragma once
#include <cstdint>

// What the players need from this machine, named as the user should read it in a requirement
// message. The movie runtime and the web engine come with the program, so the address where
// they are downloaded is the project's own.
inline constexpr const char* kMovieRuntimeName = "saverhost movie runtime";
// The movie runtime's own version (platform::kMovieRuntimeVersion, major.minor).
inline constexpr const char* kMovieRuntimeVersionText = "1.0";
inline constexpr const char* kWebEngineName = "the WebKitGTK web engine";
inline constexpr const char* kProjectAddress = "https://saverhost.example.org/";

// Web-page modules ask for a browser version (their requiredVersion): content was made for
// browser versions 4 to 6. The web engine renders what any of those asked for, so it reports
// the last version of that browser line. An installer or administrator can pin another number
// in the value below under the local-machine root; its leading integer is then the version.
inline constexpr std::uint32_t kWebEngineBrowserVersion = 11;
inline constexpr const char* kBrowserVersionKey = "Software\\Microsoft\\Internet Explorer";
inline constexpr const char* kBrowserVersionValue = "Version";
