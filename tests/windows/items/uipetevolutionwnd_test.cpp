// The pet evolution window (261): set-up from the recipe, the request's bytes, refusals, the
// pet information window opening it, and the pet pictures of both windows.
#include "windows/items/uipetevolutionwnd.h"

#include "3dlib/dcbitmap.h"
#include "gamedata/luabridge.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/petevolutionmgr.h"
#include "infowindowtestsupport.h"
#include "interfacepictures.h"
#include "state/clientstate.h"
#include "support/itemfixture.h"
#include "ui/controls/uitextbutton.h"
#include "windows/companions/uipetinfownd.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Fixture that runs the window against a host which records boxes, chat lines and made windows.
// The constructor builds one recipe, 9001 to 9101, and an inventory that can pay for it, so a test
// changes just the part it wants refused. Recipes, inventory and pet data sit behind globals,
// which is why the destructor puts them back for the next test.
class PetEvolutionWnd : public ::testing::Test {
protected:
    PetEvolutionWnd()
    {
        LoadMsgStringTable();
        host.factories[UIPetEvolutionWnd::kWindowId] = [] {
            auto* window = new UIPetEvolutionWnd;
            window->Create(290, 400);
            return window;
        };
        host.factories[UIPetInfoWnd::kWindowId] = [] {
            auto* window = new UIPetInfoWnd;
            window->Create(280, 160);
            return window;
        };
        // Making window 12 stores the recorder in itemInfo, so a null itemInfo means that no item
        // information was opened.
        host.factories[12] = [this] {
            itemInfo = new InfoWndRecorder;
            return itemInfo;
        };
        // The order of these two calls is the order of the materials in the request. Stack 7 below
        // holds 3 pieces where the recipe asks for 2, so a request that sent the stack's size
        // instead of the recipe's count would be noticed.
        evolutions.InsertRecipe(9001, 9101, 501, 2);
        evolutions.InsertRecipe(9001, 9101, 502, 1);
        g_PetEvolutionMgr = &evolutions;
        // The span belongs to the sender, so its bytes are copied before the call returns.
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
        Stock(7, 3, "501");
        Stock(9, 1, "502");
    }
    ~PetEvolutionWnd() override
    {
        // The sender captures this fixture and the recipe pointer leads to one of its members, so
        // both are taken out before the members are destroyed.
        SetWindowPacketSender(nullptr);
        g_PetEvolutionMgr = nullptr;
        g_clientState.m_petInfo = SPetInfo {};
        g_clientState.ClearInventoryAndEquipment();
    }
    static void Stock(int index, int count, std::string id)
    {
        SItemInfo item = MakeItem(index, count, std::move(id));
        item.m_isIdentified = 1;
        g_clientState.AddItem(item, false);
    }
    UIPetEvolutionWnd& Open(int egg, int target)
    {
        // Creation and set-up are separate steps: the factory makes an empty window, and the
        // set-up message then brings the current egg and the target egg.
        auto* window = static_cast<UIPetEvolutionWnd*>(host.MakeWindow(UIPetEvolutionWnd::kWindowId));
        window->SendMsg(nullptr, UIPetEvolutionWnd::kSetUpMsg, egg, target, 0, 0);
        return *window;
    }
    static void PressOk(UIPetEvolutionWnd& window)
    {
        // Message 6 is a button press with the button's id as its first value. Sending it directly
        // spares the test from looking up the button.
        window.SendMsg(nullptr, 6, UIPetEvolutionWnd::kOkButtonId, 0, 0, 0);
    }
    bool IsOpen() const { return host.windows.contains(UIPetEvolutionWnd::kWindowId); }

    InfoWndHost host;
    CPetEvolutionMgr evolutions;
    InfoWndRecorder* itemInfo = nullptr;
    std::vector<Bytes> sent;
};

TEST_F(PetEvolutionWnd, RequestCarriesTheTargetAndTheMaterialsInRecipeOrder)
{
    PressOk(Open(9001, 9101));
    // Target 9101; (index 7, count 2), (index 9, count 1).
    const Bytes twoMaterials { 0xFB, 0x09, 0x10, 0x00, 0x8D, 0x23, 0x00, 0x00, 0x07, 0x00, 0x02, 0x00, 0x09, 0x00, 0x01,
        0x00 };
    // Bytes 2 and 3 are the whole length, low byte first: 8 + 4 x 2 materials = 16, or 0x10. The
    // target follows in four bytes (0x238D = 9101), then two bytes each for the index and the
    // count of a material.
    ASSERT_EQ(sent, std::vector<Bytes> { twoMaterials });
    EXPECT_FALSE(IsOpen());
    PressOk(Open(9001, 9999)); // no recipe: the target alone
    EXPECT_EQ(sent.back(), (Bytes { 0xFB, 0x09, 0x08, 0x00, 0x0F, 0x27, 0x00, 0x00 }));
}

TEST_F(PetEvolutionWnd, MissingMaterialsAndAWornAccessoryStopTheRequest)
{
    // Takes the whole stack of 502, so the first press lacks a material. The stack then returns
    // without a new set-up, and the second press gets as far as the accessory check: the inventory
    // is read at the press, not at set-up.
    g_clientState.DecreaseItem(9, 1);
    auto& window = Open(9001, 9101);
    PressOk(window);
    Stock(9, 1, "502");
    g_clientState.m_petInfo.accessory = 10013;
    PressOk(window);
    EXPECT_EQ(host.ChatLines(),
        (std::vector<SInfoWndCall> { { 0, GetMsgString(2574), 0x0000FF }, { 0, GetMsgString(2607), 0x0000FF } }));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(IsOpen());
}

TEST_F(PetEvolutionWnd, RecipesThatDoNotFitTheRequestAreRefused)
{
    // 63 materials are the most a request takes, and 64 are refused. A count has two bytes, so
    // 65535 fits and 65536 does not.
    const std::vector<SEvolutionMaterial> fits(63, { 501, 1 });
    const struct {
        std::vector<SEvolutionMaterial> materials;
        bool built;
    } cases[] = {
        { fits, true },
        { std::vector<SEvolutionMaterial>(64, { 501, 1 }), false },
        { { { 501, 65535 } }, true },
        { { { 501, 65536 } }, false },
    };
    for (const auto& c : cases) {
        // The second list holds one inventory index per material, in the same order. All of them
        // are 7 here, because building the request does not look into the inventory.
        const auto request
            = UIPetEvolutionWnd::BuildRequest(9101, c.materials, std::vector<std::uint16_t>(c.materials.size(), 7));
        EXPECT_EQ(request.has_value(), c.built) << c.materials.size();
        if (request) {
            EXPECT_EQ(request->size(), 8 + 4 * c.materials.size());
        }
    }
    // Through the window: 64 materials, all in the inventory.
    for (int n = 0; n < 64; ++n) {
        // Ids 600 to 663 lie at indexes 20 to 83 with one piece each, so no material is missing
        // and the refusal can come from their number alone.
        evolutions.InsertRecipe(9002, 9102, 600 + n, 1);
        Stock(20 + n, 1, std::to_string(600 + n));
    }
    PressOk(Open(9002, 9102));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(IsOpen());
}

TEST_F(PetEvolutionWnd, SetUpTwiceLeavesOneSetOfButtonsAndButtonsShowTheirItem)
{
    auto& window = Open(9001, 9101);
    window.SendMsg(nullptr, UIPetEvolutionWnd::kSetUpMsg, 9001, 9101, 0, 0);
    // Material buttons are text buttons while OK and Cancel are not, so the count is 2 after a
    // clean second set-up and would be 4 if the first pair had stayed.
    const auto textButtons = std::count_if(window.Children().begin(), window.Children().end(),
        [](const UIWindow* child) { return dynamic_cast<const UITextButton*>(child) != nullptr; });
    EXPECT_EQ(textButtons, 2);
    ASSERT_EQ(window.GetMaterialButtons().size(), 2u);
    EXPECT_EQ(window.GetMaterialButtons()[1]->GetY(), 250);
    // Without a pet script no egg has a pet job: no name buttons.
    EXPECT_EQ(window.GetNameButtons(), (std::array<UITextButton*, 2> {}));
    // A material button reports a click with its item id. The window answers by opening window 12
    // and sending it message 24.
    window.SendMsg(window.GetMaterialButtons()[0], UITextButton::kLeftClickMsg, 501, 0, 0, 0);
    ASSERT_NE(itemInfo, nullptr);
    ASSERT_EQ(itemInfo->messages.size(), 1u);
    EXPECT_EQ(itemInfo->messages[0].message, 24);
    window.SendMsg(nullptr, 6, UIPetEvolutionWnd::kCancelButtonId, 0, 0, 0);
    EXPECT_FALSE(IsOpen());
}

TEST_F(PetEvolutionWnd, PetInformationEvolveOpensTheWindowSetUp)
{
    // The evolve message carries the target egg alone. The current egg is found through
    // eggItemIndex, which is why an item 9001 has to lie at index 5.
    g_clientState.AddItem(MakeItem(5, 1, "9001"), false);
    g_clientState.m_petInfo.eggItemIndex = 5;
    g_clientState.m_petInfo.intimacy = 901;
    auto* pet = host.MakeWindow(UIPetInfoWnd::kWindowId);
    pet->SendMsg(nullptr, 39, UIPetInfoWnd::kEvolve, 9101, 0, 0);
    auto* window = dynamic_cast<UIPetEvolutionWnd*>(host.GetWindow(UIPetEvolutionWnd::kWindowId));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetPetEgg(), 9001);
    EXPECT_EQ(window->GetTargetEgg(), 9101);
    EXPECT_EQ(window->GetMaterials().size(), 2u);
}

// The pet script: eggs 9001 and 9101 hatch pets of jobs 11 and 12, any other egg has no pet job;
// every job, -1 included, has a name, so only the window's own rule keeps job -1 nameless.
constexpr const char* kPetScript = R"(
function GetPetJTID_by_PetEggITID(egg)
  if egg == 9001 then return 11 end
  if egg == 9101 then return 12 end
  return -1
end
function GetPetString(job) return "Pet" .. job end
)";

// Adds a Lua state with the pet script. The bridge in use before is kept in m_savedLua.
class PetEvolutionNames : public PetEvolutionWnd {
protected:
    PetEvolutionNames()
    {
        // m_savedLua is still empty, so the swap leaves the client state without a bridge until
        // the next line. The destructor swaps again, and the script's bridge then dies with this
        // fixture.
        m_savedLua.swap(g_clientState.m_luaBridge);
        g_clientState.m_luaBridge = std::make_unique<CLuaBridge>();
        EXPECT_TRUE(g_clientState.m_luaBridge->Open());
        EXPECT_EQ(luaL_dostring(g_clientState.m_luaBridge->GetState(), kPetScript), 0);
    }
    ~PetEvolutionNames() override { g_clientState.m_luaBridge.swap(m_savedLua); }

    static std::string Text(const UITextButton* button) { return button ? button->GetDisplayText() : "(none)"; }

private:
    std::unique_ptr<CLuaBridge> m_savedLua;
};

TEST_F(PetEvolutionNames, NameButtonsShowThePetNamesOfKnownJobsOnly)
{
    const struct {
        int egg, target;
        std::string left, right;
    } cases[] = {
        { 9001, 9101, "Pet11", "Pet12" },
        { 9002, 9101, "(none)", "Pet12" },
        { 9001, 9999, "Pet11", "(none)" },
    };
    auto& window = Open(9001, 9101);
    for (const auto& c : cases) {
        // The same window is set up again for each case, so a name button left from the case
        // before would show up as a wrong text.
        window.SendMsg(nullptr, UIPetEvolutionWnd::kSetUpMsg, c.egg, c.target, 0, 0);
        EXPECT_EQ(Text(window.GetNameButtons()[0]), c.left) << c.egg;
        EXPECT_EQ(Text(window.GetNameButtons()[1]), c.right) << c.target;
    }
    const auto textButtons = std::count_if(window.Children().begin(), window.Children().end(),
        [](const UIWindow* child) { return dynamic_cast<const UITextButton*>(child) != nullptr; });
    // The last case is 9001 to 9999: no recipe means no material buttons, and 9999 has no pet job,
    // which leaves the name of 9001.
    EXPECT_EQ(textButtons, 1) << "one name, no recipe: the earlier buttons are gone";
    // A name button shows its egg's item information.
    window.SendMsg(window.GetNameButtons()[0], UITextButton::kLeftClickMsg, 9001, 0, 0, 0);
    ASSERT_NE(itemInfo, nullptr);
    EXPECT_EQ(itemInfo->messages.size(), 1u);
}

// Two pictures for every pet job: one for a pet that wears an accessory, one for a pet without.
constexpr const char* kIllustrationScript = R"(
function GetPetIllustName_V3(job, accessory)
  if accessory then return '유저인터페이스\\illust\\worn.bmp' end
  return '유저인터페이스\\illust\\bare.bmp'
end
)";
constexpr std::uint32_t kWornPicture = 0xC02020;
constexpr std::uint32_t kBarePicture = 0x20C020;

class PetIllustrations : public PetEvolutionNames {
protected:
    PetIllustrations()
    {
        // The base fixture has already opened the bridge, so these functions join the pet script
        // in the same Lua state.
        EXPECT_EQ(luaL_dostring(g_clientState.m_luaBridge->GetState(), kIllustrationScript), 0);
        // The script's path begins with the interface folder, which is left out here. Each picture
        // is one plain colour, 8 x 8 = 64 pixels, so a single pixel tells which one was drawn.
        pictures.Write("illust/worn.bmp", 8, 8, std::vector<std::uint32_t>(64, kWornPicture));
        pictures.Write("illust/bare.bmp", 8, 8, std::vector<std::uint32_t>(64, kBarePicture));
    }

    InterfacePictures pictures;
};

TEST_F(PetIllustrations, BothPetWindowsShowThePictureOfTheWornAccessory)
{
    struct Case {
        std::int32_t accessory;
        std::uint32_t picture;
    };
    // 256: an accessory whose low byte is 0 still counts as worn.
    const Case cases[] = { { 0, kBarePicture }, { 10013, kWornPicture }, { 256, kWornPicture } };
    g_clientState.m_petInfo.job = 1002;
    for (const Case& c : cases) {
        g_clientState.m_petInfo.accessory = c.accessory;
        UIWindow* info = host.MakeWindow(UIPetInfoWnd::kWindowId);
        info->OnDraw();
        // Samples four pixels inside the picture's corner at (5, 21). The mask drops the top byte,
        // which is not part of the colour.
        EXPECT_EQ(info->Surface()->At(5 + 4, 21 + 4) & 0xFFFFFF, c.picture) << "pet information, " << c.accessory;
        UIPetEvolutionWnd& evolution = Open(9001, 9101);
        evolution.OnDraw();
        EXPECT_EQ(evolution.Surface()->At(10 + 4, 27 + 4) & 0xFFFFFF, c.picture) << "evolution, " << c.accessory;
        // Both windows go before the next case, so its accessory is shown by newly made windows.
        host.DeleteWindow(UIPetInfoWnd::kWindowId);
        host.DeleteWindow(UIPetEvolutionWnd::kWindowId);
    }
}

} // namespace
