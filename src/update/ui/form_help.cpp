// A form's help: F1 and right clicks open topics of the HTML help file.
#include "update/ui/form_help.h"

#include "foundation/errors.h"
#include "foundation/documents.h"
#include "platform/toolkit.h"
#include "platform/virtual_keys.h"

cFormHelp::cFormHelp(platform::Window& window) : window_(window) {
  // Replaces any handler the window already had; the returned bool tells the window whether F1 was
  // consumed.
  window_.SetKeyDownHandler([this](unsigned key) { return OnKeyDown(key); });
  // Only the right button is handled, and the pointer position is read in screen coordinates when
  // the click arrives.
  window_.SetButtonDownHandler([this](platform::MouseButton button) {
    return button == platform::MouseButton::Right &&
           OnRightClick(platform::GetToolkit().GetScreen().PointerPosition());
  });
}

void cFormHelp::SetContext(platform::Control& control, int context,
                           std::vector<const platform::Control*> parents) {
  // Entries are never removed, and a control registered twice keeps both entries.
  entries_.push_back({&control, context, std::move(parents)});
}

void cFormHelp::ShowHelp(int context) {
  // Context 0 means "no topic" throughout this class.
  if (helpFile_.empty() || context == 0) return;
  const std::uint32_t code = OpenHelpTopic(helpFile_, context);
  if (code != 0) ReportErrorCode(&window_, code, "Unable to open help.", helpFile_.c_str());
}

bool cFormHelp::OnKeyDown(unsigned key) {
  if (key != platform::kVkF1) return false;
  int context = formContext_;
  for (const Entry& entry : entries_) {
    // There is no break, so if several entries report focus the last one registered wins; with
    // none focused, the form's context remains.
    if (entry.control->HasFocus()) context = entry.context;
  }
  ShowHelp(context);
  return true;
}

bool cFormHelp::OnRightClick(platform::Point screen) {
  const platform::Rect client = window_.Bounds();
  // Makes the point relative to the window's bounds origin; a click at screen (500, 300) in a
  // window at (400, 200) becomes (100, 100).
  const int context = ContextAt({screen.x - client.left, screen.y - client.top});
  if (context == 0) return false;
  ShowHelp(context);
  return true;
}

platform::Rect cFormHelp::ClientRect(const Entry& entry) {
  // An empty rectangle has zero width and height, so ContextAt's x < r.width test can never match
  // it.
  if (!entry.control->Visible()) return {};
  platform::Rect r = entry.control->Bounds();
  for (const platform::Control* parent : entry.parents) {
    if (!parent->Visible()) return {};
    // Adds each parent's origin so the control's own bounds, which are relative to its panel, end
    // up in window coordinates.
    r.left += parent->Bounds().left;
    r.top += parent->Bounds().top;
  }
  return r;
}

int cFormHelp::ContextAt(platform::Point client) const {
  for (const Entry& entry : entries_) {
    const platform::Rect r = ClientRect(entry);
    const int x = client.x - r.left, y = client.y - r.top;
    // In overlapping areas, the first matching entry in registration order wins.
    if (x >= 0 && y >= 0 && x < r.width && y < r.height) return entry.context;
  }
  return 0;
}
