#pragma once

#include "effect/classes/quadlisteffect.h"
#include "effect/effect.h"

#include <vector>

class CParticle;

// Textured quads at or circling their owner for as long as the owner keeps a state. Each lives
// while its owner exists; the particles are pooled quads owned from Init to Release. Main
// thread only.

// Effect 1135: up to five coins circling the owner and one light for every coin above five.
// The count packet stores the coin count (SetCoinCount) and runs Init again.
class CRichsCoinEffect final : public CEffect {
public:
    ~CRichsCoinEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // Stores a count from the server, limited to 0..kMaxCoinCount.
    void SetCoinCount(int count);
    int CoinCount() const { return m_coinCount; }
    const std::vector<CParticle*>& Coins() const { return m_coins; }
    const std::vector<CParticle*>& Lights() const { return m_lights; }

private:
    int m_coinCount = 0;
    std::vector<CParticle*> m_coins;
    std::vector<CParticle*> m_lights;
};

// Effect 1225: pairs of soul quads (an outer and an inner one) circling the owner, coloured
// and sized by their number. The count is the effect's parameter; Init adds or removes pairs
// to match it. Only the five newest pairs show, so only they are kept: an older pair would be
// hidden with alpha 0, just like a pair made anew.
class CSoulCollectEffect final : public CEffect {
public:
    ~CSoulCollectEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // The particles in pair order, each pair's outer quad first.
    const std::vector<CParticle*>& Souls() const { return m_souls; }
    float TurnDegrees() const { return m_turn; }

private:
    void AddPair(int number, bool atFront);

    std::vector<CParticle*> m_souls;
    // The number of pairs the count asks for (the newest five of them are kept).
    int m_pairCount = 0;
    float m_turn = 0;
};

// Effect 1222: one camera-facing quad above the owner, higher while the owner rides.
class CSoulUnityEffect final : public CQuadListEffect {
public:
    void Init() override;
    void Update() override;
    void Render() override;
    bool IsAlive() override { return IsOwnerAlive(); }
};

// Effects 1214 to 1217: three quads circling the owner, suns, moons or stars by id (one of
// each for 1217).
class CSunStanceEffect final : public CQuadListEffect {
public:
    void Init() override;
    void Update() override;
    void Render() override;
    bool IsAlive() override { return IsOwnerAlive(); }
};

// The count packet's coins or souls into an effect it made: for the coin effect the coin count,
// for the soul effect its parameter, then the effect's set-up runs again; other classes are
// left alone. The packet's count is a signed 16-bit number: below zero there are no coins, and
// the souls stay as they are.
void ApplyEffectCount(CEffect& effect, int count);
