#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "pak/pak_file.h"
#include "pak/pak_image.h"
#include "pak/records.h"

// One movie variable of a content module with its texts.
struct PakVariable {
  PakVarRecord record{PAK_NO_TEXT, PAK_NO_TEXT};
  PakStringRef name, value;
};

// One key binding of a content module with its command text.
struct PakKey {
  PakKeyRecord record{0, 0, PAK_NO_TEXT};
  PakStringRef command;
};

// The open pak of a content module ("Vistle"): its header, variables, key bindings and picture.
class cPakVistle {
 public:
  // With load, reads "PLUG" 1 and counts the files, variables and keys (reading every key at
  // once with preloadKeys); otherwise stores a new header.
  cPakVistle(cPakFile* pak, bool load, bool preloadKeys = false);
  virtual ~cPakVistle() = default;

  // Variable i is "VAR" i + 1; key i is "KEY" i + 1.
  PakVariable LoadVariable(int i);
  PakKey GetKey(int i);
  // The first key binding, in index order, with that key code.
  std::optional<PakKey> FindKey(std::uint32_t keyCode, int* position = nullptr);
  // Draws the module's picture; any failure only means no picture.
  void DrawPicture(const PakImageLoader& load);

  // Writers, used when a module is built: each appends one record and its texts.
  void AddVariable(const std::string& name, const std::string& value);
  void AddKey(std::uint8_t kind, std::uint32_t keyCode, const std::string& command);
  // Stores the header with its text.
  void Save();

  PakPlugRecord& Header() { return header_; }
  PakStringRef& HeaderText() { return header_text_; }
  int FileCount() const { return file_count_; }
  int VariableCount() const { return variable_count_; }
  int KeyCount() const { return key_count_; }

 private:
  PakKey ReadKey(int i);

  cPakFile* pak_;
  PakPlugRecord header_{1, PAK_NO_TEXT, PAK_NEW_INDEX};
  PakStringRef header_text_;
  int file_count_ = 0, variable_count_ = 0, key_count_ = 0;
  std::vector<PakKey> keys_;  // the preloaded key bindings
};
