#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/vistle_content.h"
#include "engine/vistle_index.h"
#include "platform/control.h"
#include "platform/notify.h"

// Shows one content module (and its optional base module) inside a parent control, reports the
// end of the content to the host window and answers keys through the modules' key bindings.
class cVistlePlayer {
 public:
  cVistlePlayer(std::int32_t channel, cVistleIndex& index, std::int32_t finishCode,
                platform::NotifyTarget* hostWindow, platform::Control* parentControl);
  virtual ~cVistlePlayer();
  cVistlePlayer(const cVistlePlayer&) = delete;
  cVistlePlayer& operator=(const cVistlePlayer&) = delete;

  virtual std::int32_t GetType() = 0;
  virtual void Open(VistleRecord* record);
  virtual void Rewind() {}
  virtual void Stop() {}
  virtual void Start(std::int32_t runCount, std::uint8_t sound, bool interactive) = 0;
  virtual bool IsPlaying() = 0;
  virtual void SetInteractive(bool) {}
  virtual platform::Control* GetControl() { return nullptr; }
  virtual platform::PaintBox* GetPaintBox() { return nullptr; }
  // `command` holds KEY_COMMAND_SIZE bytes; a type-2 binding leaves its command text there.
  virtual std::uint8_t HandleKey(std::uint32_t key, char* command);
  virtual bool HasKeyBindings();
  virtual void SetHold(bool hold) { hold_ = hold; }
  virtual void Switch(VistleRecord* record);
  virtual VistleRecord* GetMainRecord() { return mainRecord_; }
  virtual VistleRecord* GetBaseRecord() { return baseRecord_.get(); }
  virtual void Unload() { UnloadMain(); }
  virtual void LoadMain(VistleRecord* record);
  virtual void UnloadMain();
  virtual void LoadBase();
  virtual void UnloadBase();
  virtual void ExtractFiles();
  virtual void Load();
  virtual bool CheckRequirements(VistleRecord* record) = 0;
  virtual std::string GetRequirementMessage(VistleRecord* record) = 0;
  virtual void NotifyFinished();
  // Hands a named value to the content; only movie players take values, the others ignore them.
  virtual void SetVariable(const std::string&, const std::string&) {}

 protected:
  std::int32_t channel_;
  cVistleIndex& index_;
  platform::Control* parentControl_;
  platform::NotifyTarget* hostWindow_;
  std::int32_t finishCode_;
  RecordPtr baseRecord_;                // released through the index
  VistleRecord* mainRecord_ = nullptr;  // lent by the manager's channel
  std::unique_ptr<cVistleContent> baseContent_;
  std::unique_ptr<cVistleContent> mainContent_;
  bool hold_ = false;
};
