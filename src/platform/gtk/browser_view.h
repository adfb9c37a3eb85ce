#pragma once
#include <webkit2/webkit2.h>

#include "platform/browser_control.h"
#include "platform/gtk/placed_view.h"

namespace platform::gtk {

class WebEngine;

// The browser control on a web view: pages keep the engine's own web rules, and every navigation
// of the page or its frames passes the before-navigate handler first.
class BrowserView : public PlacedControl<BrowserControl> {
 public:
  BrowserView(WebEngine& engine, Control& parent);
  ~BrowserView() override;

  void Navigate(const std::string& address) override;
  void SetBeforeNavigateHandler(BeforeNavigateHandler handler) override {
    beforeNavigate_ = std::move(handler);
  }

 private:
  static gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);

  BeforeNavigateHandler beforeNavigate_;
};

}  // namespace platform::gtk
