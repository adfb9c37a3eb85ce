// The browser control: navigation, and the before-navigate decision on every navigation.
#include "platform/gtk/browser_view.h"

#include <string>

namespace platform::gtk {

// The web view gets a new user content manager of its own through PlacedControl.
BrowserView::BrowserView(WebEngine& engine, Control& parent)
    : PlacedControl(engine, parent, webkit_user_content_manager_new()) {
  // This browser is the signal's user data, so the static OnDecidePolicy can reach its
  // before-navigate handler.
  g_signal_connect(view_.View(), "decide-policy", G_CALLBACK(OnDecidePolicy), this);
}

BrowserView::~BrowserView() {
  // Disconnecting by this object as user data means no later decide-policy emission reaches a
  // destroyed browser.
  g_signal_handlers_disconnect_by_data(view_.View(), this);
}

void BrowserView::Navigate(const std::string& address) {
  webkit_web_view_load_uri(view_.View(), address.c_str());
}

gboolean BrowserView::OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self) {
  // Returning FALSE leaves response decisions to WebKit's default handling. Only navigation and
  // new-window decisions go on.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // No second window: the page opens in this view, through this same decision.
    webkit_policy_decision_ignore(decision);
    // Loading the request in this view raises a fresh navigation decision, so the handler still
    // sees the address.
    webkit_web_view_load_request(view, request);
    return TRUE;
  }
  bool cancel = false;
  auto* browser = static_cast<BrowserView*>(self);
  // The handler may set cancel to true. Without a handler, every navigation goes ahead.
  if (browser->beforeNavigate_) browser->beforeNavigate_(webkit_uri_request_get_uri(request), cancel);
  if (cancel) {
    webkit_policy_decision_ignore(decision);
  } else {
    webkit_policy_decision_use(decision);
  }
  // TRUE tells WebKit the decision was made here.
  return TRUE;
}

}  // namespace platform::gtk
