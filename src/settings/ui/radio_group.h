#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/check_box.h"
#include "platform/label.h"
#include "platform/panel.h"

// A captioned group of choices of which exactly one is chosen, made of a panel, a caption and
// one check box per choice that behave as radio buttons.
class cRadioGroup {
 public:
  cRadioGroup(platform::Control& parent, const platform::Rect& bounds, const std::string& caption,
              const std::vector<std::string>& items);

  // -1 chooses nothing.
  void SetItemIndex(int index);
  int ItemIndex() const;
  platform::Panel& Panel() { return *panel_; }

 private:
  std::unique_ptr<platform::Panel> panel_;
  std::unique_ptr<platform::Label> caption_;
  std::vector<std::unique_ptr<platform::CheckBox>> items_;
};
