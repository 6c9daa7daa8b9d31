#pragma once

class CSampleFiles;
struct SSampleManifest;

// The pictures and sounds of the screens before the map: the login backgrounds, the message
// box and frame-window pieces, the colour chips, the loading screens, the minimap and the
// button sound.
void AddSamplePictures(CSampleFiles& files, const SSampleManifest& manifest);
