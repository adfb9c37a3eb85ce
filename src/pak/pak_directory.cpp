// The in-memory directory of a pak and its lookup tables.
#include "pak/pak_directory.h"

#include <algorithm>
#include <cstring>

// Takes only an exact layout: the byte length must be the header plus exactly capacity whole
// slots, and count must not exceed capacity. Only the first count slots are copied; the rest are
// ignored. Example: capacity 4 needs exactly the header size plus 4 slot sizes.
bool cPakDirectory::Parse(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < PAK_HEADER_SIZE) return false;
  PakDirectoryHeader header;
  std::memcpy(&header, bytes.data(), PAK_HEADER_SIZE);
  std::uint64_t slots = (bytes.size() - PAK_HEADER_SIZE) / PAK_ENTRY_SIZE;
  if (header.magic != PAK_DIRECTORY_MAGIC || header.capacity != slots ||
      PAK_HEADER_SIZE + slots * PAK_ENTRY_SIZE != bytes.size() || header.count > header.capacity)
    return false;
  reserved_ = header.reserved;
  capacity_ = header.capacity;
  entries_.resize(header.count);
  if (header.count > 0)
    std::memcpy(entries_.data(), bytes.data() + PAK_HEADER_SIZE,
                std::size_t{header.count} * PAK_ENTRY_SIZE);
  Rebuild();
  return true;
}

std::vector<std::uint8_t> cPakDirectory::Serialize() const {
  // The vector is sized by the capacity, so the slots beyond Count are zero.
  std::vector<std::uint8_t> bytes(ByteLength());
  PakDirectoryHeader header{PAK_DIRECTORY_MAGIC, reserved_, capacity_, Count()};
  std::memcpy(bytes.data(), &header, PAK_HEADER_SIZE);
  if (!entries_.empty())
    std::memcpy(bytes.data() + PAK_HEADER_SIZE, entries_.data(), entries_.size() * PAK_ENTRY_SIZE);
  return bytes;
}

int cPakDirectory::Find(std::uint32_t tag, std::int32_t index) const {
  auto it = live_.find(Key(tag, index));
  return it == live_.end() ? -1 : it->second;
}

std::uint32_t cPakDirectory::CountLive(std::uint32_t tag) const {
  auto it = by_tag_.find(tag);
  return it == by_tag_.end() ? 0 : static_cast<std::uint32_t>(it->second.size());
}

// largest_ counts deleted entries too, so a deleted index is not handed out again while its slot
// exists. With no entries the largest is 0 and the result is 1. Example: when the largest is
// INT32_MAX, the sum converts to INT32_MIN.
std::int32_t cPakDirectory::NextIndex(std::uint32_t tag) const {
  auto it = largest_.find(tag);
  std::uint32_t largest = it == largest_.end() ? 0 : static_cast<std::uint32_t>(it->second);
  return static_cast<std::int32_t>(largest + 1);
}

// When (tag, index) is not live, Find gives -1 and upper_bound returns the tag's first live slot.
std::int32_t cPakDirectory::NextIndexAfter(std::uint32_t tag, std::int32_t index) const {
  auto it = by_tag_.find(tag);
  if (it == by_tag_.end()) return -1;
  const std::vector<int>& slots = it->second;
  auto next = std::upper_bound(slots.begin(), slots.end(), Find(tag, index));
  return next == slots.end() ? -1 : entries_[*next].index;
}

// The capacity grows by a fixed step, and only when every slot is full. Example: count 8 with
// capacity 8 becomes capacity 8 + PAK_DIRECTORY_STEP. A true result tells the caller that the
// directory's byte length changed.
bool cPakDirectory::Add(const PakDirectoryEntry& entry) {
  bool grow = Count() >= capacity_;
  if (grow) capacity_ = Count() + PAK_DIRECTORY_STEP;
  entries_.push_back(entry);
  Index(static_cast<int>(entries_.size()) - 1);
  return grow;
}

// The slot stays in entries_ and still counts toward largest_ and data_end_; only the live lookups
// drop it. Marking a slot deleted twice does nothing. The tag's slot list is sorted, so the slot
// is found by binary search.
void cPakDirectory::MarkDeleted(int slot) {
  PakDirectoryEntry& entry = entries_[slot];
  if (entry.deleted) return;
  entry.deleted = 1;
  ++deleted_;
  const std::uint32_t tag = entry.tag;
  live_.erase(Key(tag, entry.index));
  std::vector<int>& slots = by_tag_[tag];
  auto it = std::lower_bound(slots.begin(), slots.end(), slot);
  if (it != slots.end() && *it == slot) slots.erase(it);
}

// data_end_ must stay the largest end. A chunk growing past it raises it directly. A shrink of the
// chunk that defined it needs a full rescan, and a shrink anywhere else leaves it unchanged.
void cPakDirectory::SetStoredSize(int slot, std::uint32_t size) {
  PakDirectoryEntry& entry = entries_[slot];
  std::uint32_t old_end = entry.offset + entry.storedSize;
  entry.storedSize = size;
  std::uint32_t new_end = entry.offset + size;
  if (new_end >= data_end_)
    data_end_ = new_end;
  else if (old_end == data_end_)
    RecomputeDataEnd();  // the last chunk shrank in place
}

std::vector<PakDirectoryEntry> cPakDirectory::LiveEntries() const {
  std::vector<PakDirectoryEntry> live;
  for (const auto& entry : entries_)
    if (!entry.deleted) live.push_back(entry);
  return live;
}

void cPakDirectory::Reset(std::vector<PakDirectoryEntry> entries, std::uint32_t capacity) {
  entries_ = std::move(entries);
  capacity_ = capacity;
  Rebuild();
}

// Rebuilds every table from entries_ in slot order. Index appends each slot, which keeps each
// tag's slot list ascending.
void cPakDirectory::Rebuild() {
  live_.clear();
  by_tag_.clear();
  largest_.clear();
  deleted_ = 0;
  data_end_ = 0;
  for (int slot = 0; slot < static_cast<int>(entries_.size()); ++slot) Index(slot);
}

// Adds one slot to the lookup tables. A damaged file may repeat a live (tag, index); the first
// slot wins, as a scan in slot order would find it.
void cPakDirectory::Index(int slot) {
  // Copies, not references: the packed entry's fields are not aligned.
  const PakDirectoryEntry entry = entries_[slot];
  const std::uint32_t tag = entry.tag;
  const std::int32_t index = entry.index;
  // The end is summed in 64 bits so that offset plus size cannot wrap before the comparison.
  std::uint64_t end = std::uint64_t{entry.offset} + entry.storedSize;
  data_end_ = static_cast<std::uint32_t>(std::max<std::uint64_t>(data_end_, end));
  auto& largest = largest_.try_emplace(tag, 0).first->second;
  largest = std::max(largest, index);
  if (entry.deleted) {
    ++deleted_;
    return;
  }
  if (live_.try_emplace(Key(tag, index), slot).second) by_tag_[tag].push_back(slot);
}

// Scans deleted slots as well, since their bytes stay in the data area until compaction.
void cPakDirectory::RecomputeDataEnd() {
  data_end_ = 0;
  for (const auto& entry : entries_)
    data_end_ = std::max<std::uint32_t>(data_end_, entry.offset + entry.storedSize);
}
