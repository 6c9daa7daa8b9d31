#pragma once

// The window manager's row of the start-up chain: makes the manager, makes it the windows'
// host, registers the window classes that exist by window id and links it with the modes.
// False when a manager exists already. DestroyWindowMgr undoes all of it.
bool CreateWindowMgr();
void DestroyWindowMgr();
