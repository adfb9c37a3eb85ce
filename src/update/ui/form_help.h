#pragma once
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/geometry.h"
#include "platform/window.h"

// The help of one form: the HTML help file, the help context of the form and of its controls,
// F1 (the focused control's topic, else the form's) and a right click on a control with a
// context (its topic). A topic opens in the default browser; context 9999 is the contents.
class cFormHelp {
 public:
  // Takes over the window's key-down and button-down handlers.
  explicit cFormHelp(platform::Window& window);
  cFormHelp(const cFormHelp&) = delete;
  cFormHelp& operator=(const cFormHelp&) = delete;

  void SetHelpFile(const std::string& helpFile) { helpFile_ = helpFile; }
  void SetFormContext(int context) { formContext_ = context; }
  // `parents` are the panels the control lies in, outermost first (none when the window
  // holds it); a control inside a hidden panel asks for no help.
  void SetContext(platform::Control& control, int context,
                  std::vector<const platform::Control*> parents = {});
  // Opens the topic; nothing happens without a help file or for context 0. A failure to open
  // shows the system's text.
  void ShowHelp(int context);

  // The user's input, as the window hands it on; true when it asked for help.
  bool OnKeyDown(unsigned key);
  bool OnRightClick(platform::Point screen);
  // The context of the control under the point (window client coordinates); 0 for none.
  int ContextAt(platform::Point client) const;

 private:
  struct Entry {
    platform::Control* control;
    int context;
    std::vector<const platform::Control*> parents;
  };
  // The control's rectangle in the window's client area; empty while it or a parent is hidden.
  static platform::Rect ClientRect(const Entry& entry);

  platform::Window& window_;
  std::string helpFile_;
  int formContext_ = 0;
  std::vector<Entry> entries_;
};
