#pragma once

class CSampleFiles;

// The collection system's slot machine: its sprite and action, an idle action and a spinning
// one of eight frames each, every frame a reel that shows its number, so that a person tells
// the frames apart and sees where the window stops.
void AddSampleSlotMachine(CSampleFiles& files);
