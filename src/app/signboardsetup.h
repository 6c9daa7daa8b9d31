#pragma once

class CGameMode;

// The map set-up's last step: the sign boards of the game mode's map join its world, at the
// ground height of their cells.
void AttachGameModeSignBoards(CGameMode& mode);
// The start-up chain's row: the sign board manager, then its list (no map exists yet).
bool CreateSignBoardMgr();
