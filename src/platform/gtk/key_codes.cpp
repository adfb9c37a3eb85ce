// Maps GDK key values to the virtual-key codes that key bindings store.
#include "platform/gtk/key_codes.h"

#include <gdk/gdkkeysyms.h>

#include <unordered_map>

#include "platform/virtual_keys.h"

namespace platform::gtk {
namespace {

// Built on the first call, then shared. Shifted and unshifted symbols of one punctuation key map
// to the same code, and both left and right modifier keys give one code.
const std::unordered_map<unsigned, unsigned>& NamedKeys() {
  static const std::unordered_map<unsigned, unsigned> keys = {
      {GDK_KEY_BackSpace, kVkBack},
      {GDK_KEY_Tab, kVkTab},
      {GDK_KEY_ISO_Left_Tab, kVkTab},
      {GDK_KEY_Return, kVkReturn},
      {GDK_KEY_KP_Enter, kVkReturn},
      {GDK_KEY_Escape, kVkEscape},
      {GDK_KEY_space, kVkSpace},
      {GDK_KEY_Page_Up, kVkPrior},
      {GDK_KEY_Page_Down, kVkNext},
      {GDK_KEY_End, kVkEnd},
      {GDK_KEY_Home, kVkHome},
      {GDK_KEY_Left, kVkLeft},
      {GDK_KEY_Up, kVkUp},
      {GDK_KEY_Right, kVkRight},
      {GDK_KEY_Down, kVkDown},
      {GDK_KEY_Insert, kVkInsert},
      {GDK_KEY_Delete, kVkDelete},
      {GDK_KEY_Shift_L, kVkShift},
      {GDK_KEY_Shift_R, kVkShift},
      {GDK_KEY_Control_L, kVkControl},
      {GDK_KEY_Control_R, kVkControl},
      {GDK_KEY_Alt_L, kVkMenu},
      {GDK_KEY_Alt_R, kVkMenu},
      {GDK_KEY_Caps_Lock, 0x14},
      {GDK_KEY_Super_L, 0x5B},
      {GDK_KEY_Super_R, 0x5C},
      {GDK_KEY_Menu, 0x5D},
      // The punctuation keys of a US layout, by their unshifted and shifted symbols.
      {GDK_KEY_semicolon, 0xBA},
      {GDK_KEY_colon, 0xBA},
      {GDK_KEY_equal, 0xBB},
      {GDK_KEY_plus, 0xBB},
      {GDK_KEY_comma, 0xBC},
      {GDK_KEY_less, 0xBC},
      {GDK_KEY_minus, 0xBD},
      {GDK_KEY_underscore, 0xBD},
      {GDK_KEY_period, 0xBE},
      {GDK_KEY_greater, 0xBE},
      {GDK_KEY_slash, 0xBF},
      {GDK_KEY_question, 0xBF},
      {GDK_KEY_grave, 0xC0},
      {GDK_KEY_asciitilde, 0xC0},
      {GDK_KEY_bracketleft, 0xDB},
      {GDK_KEY_braceleft, 0xDB},
      {GDK_KEY_backslash, 0xDC},
      {GDK_KEY_bar, 0xDC},
      {GDK_KEY_bracketright, 0xDD},
      {GDK_KEY_braceright, 0xDD},
      {GDK_KEY_apostrophe, 0xDE},
      {GDK_KEY_quotedbl, 0xDE},
  };
  return keys;
}

}  // namespace

// Ranges come first, then the table. Lower- and upper-case letters both give the upper-case code,
// so the keyval of c gives 'A' + 2 = 'C'. The top-row and keypad digits get separate codes: KP_4
// gives kVkNumpad0 + 4. F3 gives kVkF1 + 2.
unsigned VirtualKeyFromKeyval(unsigned keyval) {
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return 'A' + (keyval - GDK_KEY_a);
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return 'A' + (keyval - GDK_KEY_A);
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return '0' + (keyval - GDK_KEY_0);
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return kVkF1 + (keyval - GDK_KEY_F1);
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return kVkNumpad0 + (keyval - GDK_KEY_KP_0);
  // Keys in no range and not in the table give 0, which the form's key handler treats as
  // unhandled.
  auto named = NamedKeys().find(keyval);
  return named == NamedKeys().end() ? 0 : named->second;
}

}  // namespace platform::gtk
