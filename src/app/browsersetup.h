#pragma once

#include "ui/manager/webbrowser.h"

#include <cstdint>
#include <memory>
#include <string_view>

// The game browsers as the program makes them: over the control that opens pages in the
// user's browser, sized against the game screen, showing the system cursor on the main window.
std::unique_ptr<IWebBrowser> MakeGameBrowser(EBrowserKind kind, std::intptr_t owner, int width, int height);
// "/web": the shared browser at the game screen's size shows the address.
void NavigateGameBrowser(std::string_view address);
// "/show_addressbar": the current browser shows or hides its address bar.
void ToggleGameBrowserAddressBar();
