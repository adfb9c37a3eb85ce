// Maps GDK key values to the virtual-key codes that key bindings store.
#include "platform/gtk/key_codes.h"

#include <gdk/gdkkeysyms.h>

#include <unordered_map>

#include "platform/virtual_keys.h"

namespace platform::gtk {
namespace {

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
  };
  return keys;
}

}  // namespace

unsigned VirtualKeyFromKeyval(unsigned keyval) {
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return 'A' + (keyval - GDK_KEY_a);
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return 'A' + (keyval - GDK_KEY_A);
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return '0' + (keyval - GDK_KEY_0);
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return kVkF1 + (keyval - GDK_KEY_F1);
  auto named = NamedKeys().find(keyval);
  return named == NamedKeys().end() ? 0 : named->second;
}

}  // namespace platform::gtk
