#pragma once
#include <cstdint>
#include <functional>

#include "platform/geometry.h"

typedef struct _GdkWindow GdkWindow;

namespace platform::gtk {

// Keeps a GDK window inside a foreign X11 window: reparents it there, follows the host's size
// and reports once when the host is destroyed.
class HostEmbedding {
 public:
  using SizeHandler = std::function<void(Size)>;
  using GoneHandler = std::function<void()>;
  // False when there is no such X11 window (or no X11 display).
  bool Embed(GdkWindow* own, std::uint64_t hostId, SizeHandler resized, GoneHandler gone);
  ~HostEmbedding();
  HostEmbedding() = default;
  HostEmbedding(const HostEmbedding&) = delete;
  HostEmbedding& operator=(const HostEmbedding&) = delete;

  Size HostSize() const;

 private:
  static int Filter(void* xevent, void* event, void* data);
  void Release();

  GdkWindow* host_ = nullptr;
  std::uint64_t hostId_ = 0;
  SizeHandler resized_;
  GoneHandler gone_;
};

}  // namespace platform::gtk
