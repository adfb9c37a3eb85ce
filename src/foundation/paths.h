#pragma once
#include <string>

// Splits at the last '/'; either output may be null.
void SplitPath(const std::string& path, std::string* folder, std::string* name);
// folder + '/' + name, with no separator added when the folder is empty or already ends in one.
std::string JoinPath(const std::string& folder, const std::string& name);
// A name from a pak, a sync file or a server may be used only when this holds:
// not empty, not "." or "..", and no '/' or '\\'.
bool IsBareFileName(const std::string& name);
// The running program's full path.
std::string ProgramPath();
// $XDG_STATE_HOME/saverhost (or ~/.local/state/saverhost), created when missing.
std::string UserStateFolder();
// $XDG_CACHE_HOME/saverhost (or ~/.cache/saverhost), created when missing: pictures taken out
// of the program's pak go here, so a read-only installation still shows them.
std::string UserCacheFolder();
// $XDG_CONFIG_HOME/saverhost (or ~/.config/saverhost), not created.
std::string UserConfigFolder();
