#pragma once

#include "actor/gameactor.h"

#include <array>
#include <cstdint>
#include <string>

class CActRes;
class CMotion;
class CSprRes;
struct SBodyLayerFrame;
struct SCharLayerQuad;

// A player character drawn from nine sprite layers (body, head, three head gears, weapon, its
// glow, shield and a robe worn as head gear) plus a robe drawn before or after them. Keeps the
// look values the server sends and rebuilds a layer whenever the value behind it changes; the
// own character is the subclass CPlayer. Holds one reference on each layer resource. Owned by
// the world; main thread only.
class CPc : public CGameActor {
public:
    // Layer indexes.
    static constexpr int kBody = 0;
    static constexpr int kHead = 1;
    static constexpr int kBottom = 2;
    static constexpr int kTop = 3;
    static constexpr int kMiddle = 4;
    static constexpr int kWeapon = 5;
    static constexpr int kGlow = 6;
    static constexpr int kShield = 7;
    static constexpr int kRobeLayer = 8;
    static constexpr int kLayerCount = 9;

    CPc();
    ~CPc() override;

    // Messages and steps (pc_msg.cpp). The appearance, hit-point bar, head-turn and refresh ids
    // stop here; every other id goes on to CGameActor.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    bool OnProcess() override;
    using CGameActor::ProcessState;
    bool ProcessState(std::uint32_t now) override;
    void SetAction(int kind, int flag) override;
    // The action index that kinds 0, 6, 7 and 8 start for the display job.
    int GetReadyAction(int kind) const;

    // Drawing (pc_draw.cpp).
    void Render(const CMatrix& viewMatrix) override;
    // The layers through the body-layer drawer; mode 1 with variant 1 or 2 is used by copies.
    void DrawLayers(const CMatrix& viewMatrix, int mode, int variant);
    // DrawLayers, except that the accounts of the second operator set show their body alone.
    void DrawLayersOrOperatorBody(const CMatrix& viewMatrix, int mode, int variant);
    // The robe that is not a head-gear layer: pass 0 before the layers, pass 1 after the body.
    void DrawRobe(int pass, SBodyLayerFrame& frame);
    // The body layer alone while transformed.
    void DrawDisguisedBody(const SBodyLayerFrame& frame);
    // The motion a layer's action shows this frame (the mounted jobs turn the head elsewhere).
    const CMotion* GetLayerMotion(int layer, const CActRes& act) const;
    // The action index GetLayerMotion uses for the layer.
    int GetLayerAction(int layer) const;
    void GetAccessoryDepthShift(int layer, SCharLayerQuad& quad) const;
    void GetLayerDepthShift(int layer, SCharLayerQuad& quad) const;
    bool IsLayerFreeOfRiding(int layer) const;
    int GetBodyAnchorShift(const CMotion& headMotion) const;

    // The look (pc_look.cpp).
    void SetLook(int job, int sex, int hairStyle, int weapon, int leftHand, int bottom, int top, int middle, int shield,
        int headPalette, int bodyPalette) override;
    void SetLookWithOption(int job, int sex, int hairStyle, int weapon, int leftHand, int bottom, int top, int middle,
        int headPalette, int bodyPalette, int option) override;
    void SetBody(int displayJob) override;
    void SetHead(int hairStyle) override;
    void SetWeaponByClass(int weaponClass, int leftHand) override;
    void SetWeapon(int weapon, int leftHand) override;
    void SetBottomAccessory(int item) override;
    void SetTopAccessory(int item) override;
    void SetMidAccessory(int item) override;
    void SetShield(int shield) override;
    void SetLookKind9(int value) override { m_lookKind9 = value; }
    void UpdateImfName() override;
    void UpdateHeadPalette() override;
    void UpdateBodyPalette() override;
    void SetBodyPalette(int index) override;
    void SetHeadPalette(int index) override;
    std::int64_t GetWeapons() const override;
    // A value of 0 or less (from a packet) leaves the speed factor at 1.
    void SetAttackSpeed(int value) override;
    void SetStandingValue(int value) override;
    void SetStanding(int value, int extra) override;
    // The first hat-effect word is the standing extra value the appearance gave.
    std::uint32_t GetHatEffectWord() const override { return std::uint32_t(m_standingExtra); }
    void SetHatEffectBit(std::uint32_t mask, bool on) override;
    void SetRobe(int robe, int skip) override;
    void SetCostume(int costume, int reload) override;
    void SetRiding(int flag) override;
    bool GetSkipNextArrow() const override { return m_skipNextArrow != 0; }
    void SetSkipNextArrow(bool flag) override { m_skipNextArrow = flag ? 1 : 0; }
    void SetDoramArrow(int flag) override { m_doramArrow = std::uint8_t(flag != 0); }

    // One layer's resources by name: the previous one is released, an empty name or a missing
    // file leaves the layer empty. Operator accounts draw their own body and weapon.
    void SetLayerAct(int layer, const std::string& name);
    void SetLayerSpr(int layer, const std::string& name);
    // Null outside 0..8 or for an empty layer.
    CActRes* GetLayerAct(int layer) const;
    CSprRes* GetLayerSpr(int layer) const;
    // The nine names (empty for empty layers), and all nine set at once: copies take a look so.
    std::array<std::string, kLayerCount> GetLayerActNames() const;
    std::array<std::string, kLayerCount> GetLayerSprNames() const;
    void SetLayerActs(const std::array<std::string, kLayerCount>& names);
    void SetLayerSprs(const std::array<std::string, kLayerCount>& names);
    // The job whose body the look shows for the base job and an option word.
    int LookDisplayJob(int option) const;
    // The weapon class of two hand items of a dual-wielding job.
    static int DualWieldClass(int weapon, int leftHand);
    // The class whose sprite the display job uses for a weapon class.
    int WeaponClassForSprite(int weaponClass) const;
    // The job key of the weapon name builders: the display job less 3950 above 3950.
    static int WeaponJobKey(int displayJob);

    // Fields, in the layout order of the object.
    std::uint64_t m_disguiseEffect = 0; // object id of the transformation mark; 0 for none
    std::string m_imfName;
    std::int32_t m_standingValue = 0;
    std::int32_t m_standingExtra = 0;
    std::int32_t m_headTurn = 0;
    std::int32_t m_hairStyle = 0;
    std::int32_t m_headPalette = 0;
    std::int32_t m_weapon = 0;
    std::int32_t m_leftHand = 0;
    std::int32_t m_bottomAccessory = 0;
    std::int32_t m_topAccessory = 0;
    std::int32_t m_midAccessory = 0;
    std::int32_t m_shield = 0;
    std::int32_t m_lookKind9 = 0;
    std::string m_headPaletteName;
    std::uint32_t m_hpBar = 0; // window serial; 0 for none
    std::int32_t m_robe = -1;
    std::array<CSprRes*, kLayerCount> m_layerSpr {}; // one reference held on each
    std::array<CActRes*, kLayerCount> m_layerAct {}; // one reference held on each
    // The body style: the last look value of the player-character entry messages.
    std::int32_t m_costume = 0;
    std::int32_t m_baseJob = 0;
    std::uint8_t m_doramArrow = 0;
    std::uint8_t m_helmRobe = 0;
    std::uint8_t m_skipNextArrow = 0;
    // A layer frame's sound event this frame; played and cleared by the next step.
    std::string m_pendingFrameSound;

protected:
    // The per-frame steps shared with CPlayer.
    void StepHpBar();
    void StepHighlightAndTint();
    void PlayPendingFrameSound();
    // The transformation mark while transformed and unmarked by option bits 1, 2 and 6.
    void UpdateDisguiseMark(bool transformed);

private:
    void OnEntry(int message, std::intptr_t value1, std::intptr_t value2);
    void OnHpBar(std::intptr_t hp, std::intptr_t maxHp);
    void RefreshLook();
    // Launches the arrow of a ranged attack and lengthens the attack motion by its flight.
    void LaunchAttackArrow();
    // Brings the camera's distance (now and its goal) within the outdoor limit.
    void KeepCameraWithinOutdoorLimit();
    void LoadLayer(int layer, const std::string& actName, const std::string& sprName);
    void EmptyLayer(int layer);
    // The operator-account replacement of a layer's name, or the name itself.
    std::string OperatorName(int layer, const std::string& name, bool act) const;
    // Whether an option word puts the look in a costume or riding state.
    bool IsCostumeOption(int option) const;
    // The body layer alone, for the accounts of the second operator set.
    void DrawSecondOperatorBody(const CMatrix& viewMatrix);
};
