#pragma once

class CSampleFiles;
struct SSampleManifest;

// One character drawn by the tool: body and head sprites with their actions for both sexes
// and the manifest's hair styles (standing, walking, sitting, flinching from a hit and lying
// dead each drawn in its own pose), their palettes and frame-information files, at the names
// the program builds for the manifest's job; and the sprites every map shows (cursors,
// shadow, damage digits, the miss mark).
void AddSampleCharacter(CSampleFiles& files, const SSampleManifest& manifest);
