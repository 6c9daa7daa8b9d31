#pragma once

#include "gamedata/petevolutionmgr.h"
#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class UIBitmapButton;
class UITextButton;

// What evolving the pet needs (261): both pets' pictures and names, the recipe's materials
// with their counts, and OK, which checks the inventory and sends the evolution request.
// Opened by the pet information window with message 142 (egg, target egg). Owned by the
// window manager; main thread only.
class UIPetEvolutionWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 261;
    static constexpr int kSetUpMsg = 142;
    static constexpr int kOkButtonId = 167;
    static constexpr int kCancelButtonId = 168;
    static constexpr int kCloseButtonId = 184;
    static constexpr std::uint16_t kRequestId = 0x09FB;
    // The request's material part holds 252 bytes: 63 (index, count) pairs.
    static constexpr std::size_t kMaxMaterials = 63;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 142 (egg, target egg) sets the window up; 6 with 167 requests, 168 and 184 close; 98
    // (item id) from a name or material button shows that item's information.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The request for the materials found at these inventory indexes; empty when the recipe
    // does not fit it (more than 63 materials or a count above 65535).
    static std::optional<std::vector<std::uint8_t>> BuildRequest(std::int32_t targetEgg,
        const std::vector<SEvolutionMaterial>& materials, const std::vector<std::uint16_t>& indexes);

    std::int32_t GetPetEgg() const { return m_petEgg; }
    std::int32_t GetTargetEgg() const { return m_targetEgg; }
    const std::vector<SEvolutionMaterial>& GetMaterials() const { return m_materials; }
    const std::vector<UITextButton*>& GetMaterialButtons() const { return m_materialButtons; }
    // The name buttons of the pet and the target; null for an egg without a pet name.
    const std::array<UITextButton*, 2>& GetNameButtons() const { return m_nameButtons; }

private:
    void SetUp(std::int32_t petEgg, std::int32_t targetEgg);
    void RemoveButtons();
    UITextButton* AddTextButton(std::string_view text, int id, int x, int y, int maxWidth);
    void RequestEvolution();
    void DrawPicture(std::int32_t egg, bool right);

    UIBitmapButton* m_closeButton = nullptr; // children
    UIBitmapButton* m_okButton = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    std::array<UITextButton*, 2> m_nameButtons {};
    std::vector<UITextButton*> m_materialButtons;
    std::int32_t m_petEgg = -1;
    std::int32_t m_targetEgg = -1;
    std::vector<SEvolutionMaterial> m_materials;
};
