#pragma once
#include <cstddef>
#include <cstdint>

// The byte operations of a scrambling key; any other code leaves a byte unchanged.
enum : std::uint8_t {
  SCRAMBLE_ROTATE_LEFT = 1,
  SCRAMBLE_ROTATE_RIGHT = 2,
  SCRAMBLE_XOR = 3,
  SCRAMBLE_REVERSE_BITS = 4,
  SCRAMBLE_SWAP_NIBBLES = 5,
};

// A key is eight (operation, parameter) pairs; byte j of a run uses pair j mod 8.
constexpr std::size_t SCRAMBLE_KEY_SIZE = 16;

// Fills a key with eight random pairs.
void MakeScrambleKey(std::uint8_t* key);
// Turns stored bytes back into plain bytes, in place.
void Unscramble(const std::uint8_t* key, std::uint8_t* bytes, std::size_t size);
// The inverse of Unscramble, in place.
void Scramble(const std::uint8_t* key, std::uint8_t* bytes, std::size_t size);
