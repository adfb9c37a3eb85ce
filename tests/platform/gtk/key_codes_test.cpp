/*
 * Checks that VirtualKeyFromKeyval turns GDK keyvals into the key codes that bindings store.
 * Letters of either case give the uppercase letter and digits give their character. Named and
 * keypad keys give fixed codes, and keyvals without a code give 0.
 */
#include "platform/gtk/key_codes.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "platform/virtual_keys.h"

namespace {

using platform::gtk::VirtualKeyFromKeyval;

TEST(VirtualKeyFromKeyval, MapsTheKeysThatBindingsStore) {
  // The F keys run on from F1's 0x70: F12 is 0x70 + 11 = 0x7B and F24 is 0x70 + 23 = 0x87. Keypad
  // Enter shares Return's code, and ISO_Left_Tab shares Tab's.
  struct Case {
    unsigned keyval;
    unsigned key;
  } cases[] = {
      {GDK_KEY_a, 'A'},
      {GDK_KEY_z, 'Z'},
      {GDK_KEY_Q, 'Q'},
      {GDK_KEY_0, '0'},
      {GDK_KEY_9, '9'},
      {GDK_KEY_F1, 0x70},
      {GDK_KEY_F12, 0x7B},
      {GDK_KEY_F24, 0x87},
      {GDK_KEY_Escape, 0x1B},
      {GDK_KEY_Return, 0x0D},
      {GDK_KEY_KP_Enter, 0x0D},
      {GDK_KEY_space, 0x20},
      {GDK_KEY_Tab, 0x09},
      {GDK_KEY_ISO_Left_Tab, 0x09},
      {GDK_KEY_Left, 0x25},
      {GDK_KEY_Up, 0x26},
      {GDK_KEY_Right, 0x27},
      {GDK_KEY_Down, 0x28},
      {GDK_KEY_Home, 0x24},
      {GDK_KEY_End, 0x23},
      {GDK_KEY_Page_Up, 0x21},
      {GDK_KEY_Page_Down, 0x22},
      {GDK_KEY_Insert, 0x2D},
      {GDK_KEY_Delete, 0x2E},
      {GDK_KEY_BackSpace, 0x08},
      {GDK_KEY_Shift_R, 0x10},
      {GDK_KEY_Control_L, 0x11},
      {GDK_KEY_Alt_L, 0x12},
      {GDK_KEY_KP_0, 0x60},
      {GDK_KEY_KP_9, 0x69},
      {GDK_KEY_comma, 0xBC},
      {GDK_KEY_question, 0xBF},
      {GDK_KEY_bracketright, 0xDD},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VirtualKeyFromKeyval(c.keyval), c.key) << "keyval 0x" << std::hex << c.keyval;
  }
}

TEST(VirtualKeyFromKeyval, KeysWithoutACodeGiveZero) {
  // Zero is checked as a keyval too and must give 0, like the others.
  for (unsigned keyval : {0xFFFFFFu, 0xFFD6u /* F25 */, 0xFE51u /* dead acute */, 0u}) {
    EXPECT_EQ(VirtualKeyFromKeyval(keyval), 0u) << "keyval 0x" << std::hex << keyval;
  }
}

}  // namespace
