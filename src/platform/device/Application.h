#pragma once
// Leaving the game and handing links to the system browser.

#include <string>
#include <string_view>

namespace device {

// Opens an http(s) link in the system browser. The link is checked and handed
// to `launcher` as a single argument, without a shell. False when the link is
// refused or the launcher cannot be started.
bool OpenURL(std::string_view url, const std::string& launcher = "xdg-open");

// True for the links OpenURL hands on: http or https, printable ASCII, no spaces.
bool IsOpenableUrl(std::string_view url);

// Asks the running engine to end after this frame.
void Quit();

}  // namespace device
