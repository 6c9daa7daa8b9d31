#pragma once

// Connects the route guide to what the program has built: the game mode through the mode
// controller, the navigation window through the window manager, chat lines through the
// client state, packets through the connection, and the navigation links of the link
// controls. Set while the client runs; cleared on the way out.
void InstallNavigation();
void UninstallNavigation();
