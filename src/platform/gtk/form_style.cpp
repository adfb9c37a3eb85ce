// The style sheet that fits the desktop theme's controls into the forms' pixel layouts.
#include "platform/gtk/form_style.h"

#include <gtk/gtk.h>

namespace platform::gtk {
namespace {

// The theme's own font and paddings are larger than the layouts allow: labels would be cut and
// a combo box would cover the row below it.
const char* kFormCss = R"(
.saverhost-form, .saverhost-form * { font-size: 11px; }
.saverhost-form button { min-height: 0; padding: 2px 6px; }
.saverhost-form combobox button { padding: 1px 4px; }
.saverhost-form checkbutton { padding: 0; }
.saverhost-form checkbutton check { min-width: 13px; min-height: 13px; margin: 0 4px 0 0; }
)";

}  // namespace

void InstallFormStyle() {
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, kFormCss, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                            GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

}  // namespace platform::gtk
