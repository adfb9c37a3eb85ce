#pragma once

namespace platform::gtk {

// The style class of every form this layer makes.
inline constexpr const char* kFormStyleClass = "saverhost-form";

// Gives the forms the metrics their pixel layouts were drawn for: the 11-pixel interface font
// and slim buttons, combo boxes and check boxes. Message boxes and web pages keep the theme's.
void InstallFormStyle();

}  // namespace platform::gtk
