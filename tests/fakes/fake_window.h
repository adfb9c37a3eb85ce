#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "fakes/fake_controls.h"
#include "platform/window.h"

// A window a test drives: it plays the user (pointer, buttons, keys, the close box), the
// display (the host window going away) and the UI loop (delivering posted notifications).
class FakeWindow : public FakeControl<platform::Window> {
 public:
  explicit FakeWindow(platform::Window* owner = nullptr,
                      platform::WindowBorder border = platform::WindowBorder::Dialog)
      : owner(owner), border(border) {
    visible = false;
  }

  void SetTitle(const std::string& t) override { title = t; }
  void SetBackground(platform::Rgb colour) override { background = colour; }
  void Close() override {
    if (closeHandler && !closeHandler()) return;
    visible = false;
    ++closeCount;
    if (inModal && !modalResult) modalResult = kModalClosed;
  }
  void SetCloseHandler(std::function<bool()> h) override { closeHandler = h; }
  void SetCloseCommandHandler(std::function<bool()> h) override { closeCommand = h; }
  void CoverMonitor() override { coversMonitor = true; }
  void SetStayOnTop(bool on) override { stayOnTop = on; }
  void Minimize() override { minimized = true; }
  // Runs `whileModal` as the user's actions during the modal loop; the window's result is
  // what EndModal or a close set then (kModalClosed when the script ended neither way).
  int ShowModal() override {
    visible = true;
    inModal = true;
    modalResult = 0;
    if (whileModal) whileModal(*this);
    inModal = false;
    visible = false;
    return modalResult ? modalResult : kModalClosed;
  }
  void EndModal(int result) override {
    if (inModal) modalResult = result;
  }
  void SetPointerMotionHandler(std::function<bool(platform::Point)> h) override { motion = h; }
  void SetButtonDownHandler(std::function<bool(platform::MouseButton)> h) override {
    buttonDown = h;
  }
  void SetKeyDownHandler(std::function<bool(unsigned)> h) override { keyDown = h; }
  platform::NotifyTarget& Notifications() override { return notifications_; }
  void SetNotifyHandler(std::function<void(int, std::intptr_t)> h) override { notify = h; }
  bool EmbedInto(std::uint64_t id) override {
    hostWindowId = id;
    return id != 0;
  }
  void SetHostDestroyedHandler(std::function<void()> h) override { hostDestroyed = h; }

  // Scripted input; each returns whether the window handled the event.
  bool MovePointer(platform::Point screen) { return motion && motion(screen); }
  bool PressButton(platform::MouseButton button) { return buttonDown && buttonDown(button); }
  bool PressKey(unsigned key) { return keyDown && keyDown(key); }
  // The user clicks the close box; true when the window closed.
  bool ClickCloseBox() {
    if (!closeCommand || closeCommand()) Close();
    return !visible;
  }
  void DestroyHost() {
    if (hostDestroyed) hostDestroyed();
  }
  // Plays the UI loop: hands every notification posted so far to the handler, in order.
  int DeliverNotifications() {
    int delivered = 0;
    for (auto next = notifications_.Take(); next; next = notifications_.Take(), ++delivered) {
      if (notify) notify(next->first, next->second);
    }
    return delivered;
  }

  platform::Window* owner;
  platform::WindowBorder border;
  std::string title;
  platform::Rgb background = 0xF0F0F0;
  bool coversMonitor = false, stayOnTop = false, minimized = false, inModal = false;
  int closeCount = 0, modalResult = 0;
  std::uint64_t hostWindowId = 0;
  std::function<void(FakeWindow&)> whileModal;
  std::function<bool()> closeHandler;
  std::function<bool()> closeCommand;
  std::function<bool(platform::Point)> motion;
  std::function<bool(platform::MouseButton)> buttonDown;
  std::function<bool(unsigned)> keyDown;
  std::function<void(int, std::intptr_t)> notify;
  std::function<void()> hostDestroyed;

 private:
  // Collects posts from any thread until the test delivers them.
  class Queue : public platform::NotifyTarget {
   public:
    void Post(int code, std::intptr_t arg) override {
      std::lock_guard guard(lock_);
      posted_.emplace_back(code, arg);
    }
    std::optional<std::pair<int, std::intptr_t>> Take() {
      std::lock_guard guard(lock_);
      if (posted_.empty()) return std::nullopt;
      auto first = posted_.front();
      posted_.pop_front();
      return first;
    }

   private:
    std::mutex lock_;
    std::deque<std::pair<int, std::intptr_t>> posted_;
  };
  Queue notifications_;
};
