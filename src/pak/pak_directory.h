#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "pak/pak_format.h"

// The in-memory directory of a pak: the entry slots in file order plus lookup tables kept in
// step with them, so that finding, counting and enumerating a tag cost no scan of the slots.
class cPakDirectory {
 public:
  // Takes the header and slots as read from the file (already unscrambled); false when they
  // do not form a directory (wrong magic, count above capacity, or a length mismatch).
  bool Parse(const std::vector<std::uint8_t>& bytes);
  // Header plus every capacity slot, the unused ones zero.
  std::vector<std::uint8_t> Serialize() const;

  std::uint32_t Capacity() const { return capacity_; }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(entries_.size()); }
  std::uint32_t ByteLength() const { return PAK_HEADER_SIZE + PAK_ENTRY_SIZE * capacity_; }
  const PakDirectoryEntry& Entry(int slot) const { return entries_[slot]; }
  PakDirectoryEntry& Entry(int slot) { return entries_[slot]; }

  // Slot of the live entry, or -1.
  int Find(std::uint32_t tag, std::int32_t index) const;
  std::uint32_t CountLive(std::uint32_t tag) const;
  // 1 + the largest index of the tag, deleted entries included; 1 when there are none.
  std::int32_t NextIndex(std::uint32_t tag) const;
  // The first live index of the tag after the entry (tag, index) in slot order, or -1.
  std::int32_t NextIndexAfter(std::uint32_t tag, std::int32_t index) const;
  bool HasDeleted() const { return deleted_ > 0; }
  // The largest (offset + stored size) over the slots in use: where the data area ends.
  std::uint32_t DataEnd() const { return data_end_; }

  // Appends a slot; true when the capacity had to grow (by PAK_DIRECTORY_STEP slots).
  bool Add(const PakDirectoryEntry& entry);
  void MarkDeleted(int slot);
  // Records a new stored size for a slot rewritten in place.
  void SetStoredSize(int slot, std::uint32_t size);
  // Keeps only the live entries, in order, with the same capacity.
  std::vector<PakDirectoryEntry> LiveEntries() const;
  void Reset(std::vector<PakDirectoryEntry> entries, std::uint32_t capacity);

 private:
  static std::uint64_t Key(std::uint32_t tag, std::int32_t index) {
    return (static_cast<std::uint64_t>(tag) << 32) | static_cast<std::uint32_t>(index);
  }
  void Rebuild();
  void Index(int slot);
  void RecomputeDataEnd();

  std::uint32_t reserved_ = 0;
  std::uint32_t capacity_ = 0;
  std::vector<PakDirectoryEntry> entries_;
  std::uint32_t deleted_ = 0;
  std::uint32_t data_end_ = 0;
  std::unordered_map<std::uint64_t, int> live_;                 // (tag, index) -> slot
  std::unordered_map<std::uint32_t, std::vector<int>> by_tag_;  // tag -> live slots, ascending
  std::unordered_map<std::uint32_t, std::int32_t> largest_;     // tag -> largest index seen
};
