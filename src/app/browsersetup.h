#pragma once

#include "ui/manager/webbrowser.h"

#include <cstdint>
#include <memory>
#include <string_view>

// The game browsers as the program makes them: pages of the browser program beside the
// executable, started with the first browser, sized against the game screen, showing the
// system cursor on the main window. Where none can be made (headless, no X display, no browser
// program), "/web" opens its page in the user's own browser instead.
std::unique_ptr<IWebBrowser> MakeGameBrowser(EBrowserKind kind, std::intptr_t owner, int width, int height);
// "/web": the shared browser at the game screen's size shows the address (install ANSI code
// page; one without a scheme is taken as http), or where there are no game browsers the
// user's browser does. Any other address opens nothing and is refused with a red chat line.
void NavigateGameBrowser(std::string_view address);
// "/show_addressbar": the current browser shows or hides its address bar.
void ToggleGameBrowserAddressBar();
// Ends the browser program; the browsers themselves are gone already. Before the main window
// goes.
void StopGameBrowsers();
