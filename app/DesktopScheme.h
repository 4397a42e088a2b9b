// The desktop's light or dark setting, which a theme that follows the
// reader's setting (the auto theme) follows in the window: in its preview,
// and where a format or a copy takes fixed colours.
#pragma once

namespace kestrin {

// The desktop is set to dark: its windows' ground is darker than their text.
bool DesktopIsDark();

// The pages web views show see the desktop's setting as their
// prefers-color-scheme. Called once the application exists and before the
// first web view is made: the web engine reads it as it starts.
void WebPagesFollowDesktopScheme();

}  // namespace kestrin
