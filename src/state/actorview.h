#pragma once

// The values of one actor of the current world that the client state reads, copied at the
// moment of the question (a pointer into the world would not outlive the call).
struct SActorView {
    int aid = 0; // account id
    int charId = 0;
    int objectKind = 0;
    int baseLevel = 0;
    int job = 0;
    int displayJob = 0; // the job whose body is drawn
    int guildId = 0;
    float x = 0.0f;
    float height = 0.0f;
    float z = 0.0f;
    float facingDegrees = 0.0f;
    float motionDelayFactor = 1.0f;
};
