#pragma once

class CSampleFiles;

// The emotions of the sample: one action each in the emotion sprite, listed by the emotion
// scripts (two pages of the emotion list).
constexpr int kSampleEmotions = 34;
struct SSampleManifest;

// One character drawn by the tool: body and head sprites with their actions for both sexes
// and the manifest's hair styles (standing, walking, sitting, flinching from a hit and lying
// dead each drawn in its own pose), their palettes and frame-information files, at the names
// the program builds for the manifest's job; and the sprites every map shows (cursors,
// shadow, damage digits, the miss mark, the emotion bubbles).
void AddSampleCharacter(CSampleFiles& files, const SSampleManifest& manifest);
