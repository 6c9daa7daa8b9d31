#pragma once

// The message sprites the game mode makes over actors, by sprite kind: the sprite and action
// files, the effect kind the message effect gets as its owner message and the action it
// plays. Kinds outside the table draw the plain message sign with effect kind 0 and action 0.
struct SMsgSpriteRow {
    const char* sprite;
    const char* action;
    int effectKind;
    int actionIndex;
};

SMsgSpriteRow MsgSpriteRow(int kind);
