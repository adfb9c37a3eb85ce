#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/message_box.h"

// Records the boxes shown and answers them from a script (Yes/No boxes answer No when the script
// is empty); installed for the fake's lifetime.
class FakeMessageBoxes : public platform::MessageBoxes {
 public:
  struct Box {
    platform::Window* owner;
    std::string caption, text;
    platform::MessageIcon icon;
    platform::MessageButtons buttons;
  };

  FakeMessageBoxes() { platform::SetMessageBoxes(this); }
  ~FakeMessageBoxes() override { platform::SetMessageBoxes(nullptr); }
  FakeMessageBoxes(const FakeMessageBoxes&) = delete;
  FakeMessageBoxes& operator=(const FakeMessageBoxes&) = delete;

  int Show(platform::Window* owner, const std::string& caption, const std::string& text,
           platform::MessageIcon icon, platform::MessageButtons buttons) override {
    shown.push_back({owner, caption, text, icon, buttons});
    if (buttons == platform::MessageButtons::Ok) return platform::kIdOk;
    if (answers.empty()) return platform::kIdNo;
    int answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<Box> shown;
  std::deque<int> answers;  // for Yes/No boxes, in order
};
