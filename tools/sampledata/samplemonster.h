#pragma once

class CSampleFiles;

// The monster of the sample field, a moss beetle: its job, the sprite name the job-name script
// gives that job (the program loads "sprite\몬스터\<name>.spr" and ".act"), and its sounds,
// which its actions name in their frames.
struct SSampleBeetle {
    static constexpr int kJob = 1101;
    static constexpr const char* kSpriteName = "mossbeetle";
    static constexpr const char* kAttackWave = "mossbeetle_attack.wav";
    static constexpr const char* kHurtWave = "mossbeetle_hurt.wav";
    static constexpr const char* kDieWave = "mossbeetle_die.wav";
    // A monster's actions: standing, walking, attacking, being hurt and dying, each one action
    // per direction (0 faces the viewer, then clockwise), so action = first + direction.
    static constexpr int kDirections = 8;
    static constexpr int kStand = 0;
    static constexpr int kWalk = 8;
    static constexpr int kAttack = 16;
    static constexpr int kHurt = 24;
    static constexpr int kDie = 32;
    static constexpr int kActions = 40;
};

// The beetle's sprite, actions and sounds.
void AddSampleMonster(CSampleFiles& files);
