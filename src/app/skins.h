#pragma once

// The skin manager's place in the program's life: StartSkins makes it after the options and
// the 3-D device, takes the chosen skin name from the loaded options, lists the skins and
// makes it the answer to the options' skin name and to the interface image look-up.
// StopSkins hands the current name back to the options and removes the manager (and with it
// the unpacked skins).
void StartSkins();
void StopSkins();
