// A captioned group of exclusive choices.
#include "settings/ui/radio_group.h"

#include "platform/toolkit.h"

// The caption sits at the top and each item's box is stacked 22 pixels apart from y=20, so the
// third item (i=2) has its top at 64. Each box's click selects its own index, which unchecks every
// other box.
cRadioGroup::cRadioGroup(platform::Control& parent, const platform::Rect& bounds,
                         const std::string& caption, const std::vector<std::string>& items) {
  platform::Toolkit& toolkit = platform::GetToolkit();
  panel_ = toolkit.CreatePanel(parent, bounds);
  caption_ = toolkit.CreateLabel(*panel_, {8, 0, bounds.width - 16, 17});
  caption_->SetText(caption);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int top = 20 + static_cast<int>(i) * 22;
    auto box = toolkit.CreateCheckBox(*panel_, {8, top, bounds.width - 16, 20});
    box->SetCaption(items[i]);
    box->SetClickHandler([this, i] { SetItemIndex(static_cast<int>(i)); });
    items_.push_back(std::move(box));
  }
}

// Only the box at `index` ends up checked. An index out of range, such as -1, leaves every box
// unchecked.
void cRadioGroup::SetItemIndex(int index) {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    items_[i]->SetChecked(static_cast<int>(i) == index);
  }
}

// Returns the first checked box, or -1 when none is checked.
int cRadioGroup::ItemIndex() const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->Checked()) return static_cast<int>(i);
  }
  return -1;
}
