// The one place that chooses the program's implementations of the platform interfaces.
#include "host/composition_root.h"

#include "engine/player_factory.h"
#include "platform/cursor.h"
#include "platform/foreign_windows.h"
#include "platform/gio/gio_shell.h"
#include "platform/gio/linux_system_query.h"
#include "platform/gtk/foreign_windows_x11.h"
#include "platform/gtk/toolkit_gtk.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/system_query.h"
#include "platform/timer.h"
#include "platform/toolkit.h"
#include "platform/web_controls.h"
#include "players/player_factory_standard.h"

void InstallImplementations() {
  // Function-local statics live until exit, so the pointers handed to the setters stay valid for
  // the whole run.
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

namespace {

class cGtkGui : public cInstalledGui {
 public:
  explicit cGtkGui(std::unique_ptr<platform::Toolkit> toolkit)
      : toolkit_(std::move(toolkit)),
        boxes_(platform::gtk::CreateMessageBoxes(toolkit_->App())),
        foreign_(platform::gtk::CreateForeignWindows()),
        web_(platform::gtk::CreateWebControls()) {
    platform::SetToolkit(toolkit_.get());
    // The toolkit also serves as the timer factory for UI-thread timers.
    platform::SetTimerFactory(toolkit_.get());
    platform::SetMessageBoxes(boxes_.get());
    platform::SetForeignWindows(foreign_.get());
    platform::SetWebControls(web_.get());
  }
  ~cGtkGui() override {
    // Every global is cleared before the members are destroyed, so none points at a freed object.
    // Members then go in reverse order, so the toolkit outlives the objects built from it.
    platform::SetWebControls(nullptr);
    platform::SetForeignWindows(nullptr);
    platform::SetMessageBoxes(nullptr);
    platform::SetTimerFactory(nullptr);
    platform::SetToolkit(nullptr);
  }

 private:
  std::unique_ptr<platform::Toolkit> toolkit_;
  std::unique_ptr<platform::MessageBoxes> boxes_;
  std::unique_ptr<platform::ForeignWindows> foreign_;
  std::unique_ptr<platform::WebControls> web_;
};

}  // namespace

std::unique_ptr<cInstalledGui> InstallGui() {
  std::unique_ptr<platform::Toolkit> toolkit = platform::gtk::OpenToolkit();
  // When the GTK toolkit cannot be opened, no GUI is installed and the implementations set by
  // InstallImplementations stay in place.
  if (!toolkit) return nullptr;
  return std::make_unique<cGtkGui>(std::move(toolkit));
}
