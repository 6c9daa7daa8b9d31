#pragma once

class CGameMode;
class UIWindowMgr;

// The game mode exists once the window manager does: InstallGameMode registers it with the
// mode manager for mode type 1 over the window manager and the connection, and hands the
// window manager the cool-time gauges to draw after each window. UninstallGameMode undoes it;
// the window manager must outlive the installation.
void InstallGameMode(UIWindowMgr& windows);
void UninstallGameMode();

// The mode manager's game mode; null while none exists.
CGameMode* CurrentGameMode();
