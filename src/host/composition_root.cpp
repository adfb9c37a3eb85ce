// The one place that chooses the program's implementations of the platform interfaces.
#include "host/composition_root.h"

#include "engine/player_factory.h"
#include "platform/cursor.h"
#include "platform/gio/gio_shell.h"
#include "platform/gio/linux_system_query.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/system_query.h"
#include "platform/timer.h"
#include "players/player_factory_standard.h"

void InstallImplementations() {
  static platform::ConsoleMessageBoxes boxes;
  static platform::GioShell shell;
  static platform::LinuxSystemQuery system;
  static cPlayerFactory_Standard players;
  platform::SetMessageBoxes(&boxes);
  platform::SetShell(&shell);
  platform::SetSystemQuery(&system);
  SetPlayerFactory(&players);
  // The program has no windows yet: no busy cursor to show and no UI-thread timers to run.
  platform::SetCursor(nullptr);
  platform::SetTimerFactory(nullptr);
}
