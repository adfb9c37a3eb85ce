#pragma once

namespace platform {

// Virtual-key codes: the numbers key bindings store and key-down handlers receive. Letters and
// digits are their upper-case ASCII codes ('A'..'Z', '0'..'9'); F1..F24 are kVkF1 + 0..23.
enum VirtualKey : unsigned {
  kVkBack = 0x08,
  kVkTab = 0x09,
  kVkReturn = 0x0D,
  kVkEscape = 0x1B,
  kVkShift = 0x10,
  kVkControl = 0x11,
  kVkMenu = 0x12,  // Alt
  kVkSpace = 0x20,
  kVkPrior = 0x21,  // Page Up
  kVkNext = 0x22,   // Page Down
  kVkEnd = 0x23,
  kVkHome = 0x24,
  kVkLeft = 0x25,
  kVkUp = 0x26,
  kVkRight = 0x27,
  kVkDown = 0x28,
  kVkInsert = 0x2D,
  kVkDelete = 0x2E,
  kVkNumpad0 = 0x60,  // to 0x69
  kVkF1 = 0x70,
  kVkF24 = 0x87,
};

}  // namespace platform
