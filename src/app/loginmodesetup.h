#pragma once

class UIWindowMgr;

// The login mode exists once its screen does: InstallLoginMode makes the window manager the
// login screen, registers the login mode with the mode manager for mode type 0 and adds the
// login's steps of the subsystems that exist. UninstallLoginMode undoes it; the window
// manager must outlive the installation.
void InstallLoginMode(UIWindowMgr& windows);
void UninstallLoginMode();
