// The byte scrambling schemes of pak chunks.
#include "pak/scramble.h"

#include <bit>
#include <random>

namespace {

// Bit i moves to bit 7 - i; applying it twice gives back the original byte.
std::uint8_t ReverseBits(std::uint8_t b) {
  std::uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    if (b & (1u << i)) r |= static_cast<std::uint8_t>(1u << (7 - i));
  return r;
}

// Applies the operation as reading does (reverse false) or its inverse as writing does.
std::uint8_t Apply(std::uint8_t op, std::uint8_t param, std::uint8_t b, bool reverse) {
  // Only the rotations need swapping for the inverse; XOR, bit reversal and nibble swap each undo
  // themselves.
  if (reverse && op == SCRAMBLE_ROTATE_LEFT)
    op = SCRAMBLE_ROTATE_RIGHT;
  else if (reverse && op == SCRAMBLE_ROTATE_RIGHT)
    op = SCRAMBLE_ROTATE_LEFT;
  switch (op) {
    case SCRAMBLE_ROTATE_LEFT:
      return std::rotl(b, param % 8);
    case SCRAMBLE_ROTATE_RIGHT:
      return std::rotr(b, param % 8);
    case SCRAMBLE_XOR:
      return b ^ param;
    case SCRAMBLE_REVERSE_BITS:
      return ReverseBits(b);
    case SCRAMBLE_SWAP_NIBBLES:
      return static_cast<std::uint8_t>((b << 4) | (b >> 4));
    default:
      return b;
  }
}

// One lookup table per key pair keeps long runs (directories, pictures) cheap.
void Run(const std::uint8_t* key, std::uint8_t* bytes, std::size_t size, bool reverse) {
  // The table has 8 x 256 entries, one row per key pair, built on each call; after that every byte
  // costs one lookup.
  std::uint8_t table[8][256];
  for (int p = 0; p < 8; ++p)
    for (int b = 0; b < 256; ++b)
      table[p][b] = Apply(key[2 * p], key[2 * p + 1], static_cast<std::uint8_t>(b), reverse);
  // Bytes use pairs cyclically, for example byte 9 uses pair 1, so Scramble and Unscramble must
  // start at the same offset of a run.
  for (std::size_t j = 0; j < size; ++j) bytes[j] = table[j % 8][bytes[j]];
}

}  // namespace

void MakeScrambleKey(std::uint8_t* key) {
  // Each thread seeds its own generator once and keeps it across calls.
  static thread_local std::mt19937 random{std::random_device{}()};
  for (int i = 0; i < 8; ++i) {
    // The operations drawn lie in 1..5, so every pair is one of the known operations.
    auto op = static_cast<std::uint8_t>(SCRAMBLE_ROTATE_LEFT + random() % 5);
    bool rotation = op == SCRAMBLE_ROTATE_LEFT || op == SCRAMBLE_ROTATE_RIGHT;
    key[2 * i] = op;
    // Rotation amounts lie in 1..7, so a rotation never leaves the byte unchanged; the other
    // operations take any byte value.
    key[2 * i + 1] = static_cast<std::uint8_t>(rotation ? 1 + random() % 7 : random() % 256);
  }
}

void Unscramble(const std::uint8_t* key, std::uint8_t* bytes, std::size_t size) {
  Run(key, bytes, size, false);
}

void Scramble(const std::uint8_t* key, std::uint8_t* bytes, std::size_t size) {
  Run(key, bytes, size, true);
}
