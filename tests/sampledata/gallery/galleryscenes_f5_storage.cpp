// The storage, its category windows and its search window as the storage's item list and
// count fill them: a few stacks and pieces on their tabs, the smith's long name, a storage full
// to its capacity that scrolls, the category windows their boxes open, and a search.
#include "galleryscenes_f5.h"

#include "support/bytewriter.h"

#include "ui/controls/uicheckbox.h"
#include "ui/controls/uitab.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uibitmapeditctrl.h"
#include "ui/window/uiwindow.h"
#include "windows/items/uiitemstorewnd.h"

namespace galleryf5 {

namespace {

constexpr const char* kKind = "storage";
constexpr int kStorageWnd = 33;
constexpr int kSearchWnd = 153;
constexpr int kSearchButton = 348;
constexpr int kTabMsg = 22;
constexpr int kSetTabMsg = 13;
constexpr int kCapacity = 600;
constexpr const char* kStorageName = "Sample Storage";
// The category tabs and their windows: consumables, armour, weapons and the others.
constexpr int kConsumables = 0;
constexpr int kArmour = 2;
constexpr int kWeapons = 3;
constexpr int kOthers = 7;

std::vector<SListedItem> StoredItems()
{
    return { Stack(2, kPotionId, kHealingType, 310), Stack(3, kAppleId, kHealingType, 45),
        Stack(4, kHerbId, kEtcType, 2000), Knife(5), Knife(6, 7), Hat(7), CraftedKnife(8) };
}

// The storage count packet: how many entries are stored, and the capacity.
Bytes StorageCount(int stored, int capacity)
{
    return ByteWriter().U16(0x00F2).I16(static_cast<std::int16_t>(stored)).I16(static_cast<std::int16_t>(capacity)).Data();
}

// The storage opened on `items` at the category tab.
UIItemStoreWnd* Storage(CGalleryStage& stage, const std::vector<SListedItem>& items, int stored, int category,
    std::string& why)
{
    AfterPicture(stage, [] { ClearItemLists(); });
    Bytes packets = CharacterName(kSmithCharId, kSmithName);
    Append(packets, ItemList(kStorageKind, items, kStorageName));
    Append(packets, StorageCount(stored, kCapacity));
    stage.Receive(packets);
    auto* storage = dynamic_cast<UIItemStoreWnd*>(g_WindowMgr->GetWindow(kStorageWnd));
    if (!storage) {
        why = "the storage list opened no storage window";
        return nullptr;
    }
    // As the strip shows a chosen tab and tells the window.
    for (UIWindow* child : storage->Children()) {
        if (dynamic_cast<UITab*>(child)) {
            child->SendMsg(storage, kSetTabMsg, category, 0, 0, 0);
        }
    }
    storage->SendMsg(nullptr, kTabMsg, category, 0, 0, 0);
    return storage;
}

// A category window as its box in the storage opens it; the box is unchecked again after the
// picture, which closes the window and clears its bit, so that the next storage opens alone.
UIWindow* CategoryWindow(CGalleryStage& stage, int category, std::string& why)
{
    UIItemStoreWnd* storage = Storage(stage, StoredItems(), 7, category, why);
    UICheckBox* box = storage ? storage->CategoryBox(category) : nullptr;
    if (!box) {
        why = storage ? "the storage has no box of the category" : why;
        return nullptr;
    }
    box->SetCheck(1);
    AfterPicture(stage, [category] {
        if (auto* open = dynamic_cast<UIItemStoreWnd*>(g_WindowMgr->GetWindow(kStorageWnd))) {
            if (UICheckBox* checked = open->CategoryBox(category)) {
                checked->SetCheck(0);
            }
        }
    });
    return Opened(UIItemStoreListWnd::CategoryWindowId(category), why);
}

void AddStorageWindowScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kKind, kStorageWnd, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        return Storage(stage, StoredItems(), 7, kConsumables, why);
    });
    Add(scenes, kKind, kStorageWnd, "long-name", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        return Storage(stage, StoredItems(), 7, kWeapons, why);
    });
    // Full to the capacity: the count turns red, and the weapons tab scrolls, shown three
    // rows down.
    Add(scenes, kKind, kStorageWnd, "full", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        std::vector<SListedItem> items = StoredItems();
        for (int index = 10; index < 40; ++index) {
            items.push_back(Knife(index, index % 11));
        }
        UIItemStoreWnd* storage = Storage(stage, items, kCapacity, kWeapons, why);
        if (storage) {
            storage->SendMsg(nullptr, kScrollMsg, 3, 0, 0, 0);
        }
        return storage;
    });
}

void AddSubWindowScenes(std::vector<SGalleryScene>& scenes)
{
    struct SCategoryScene {
        int category;
        const char* state;
    };
    static constexpr SCategoryScene kCategoryScenes[] = {
        { kConsumables, "filled" },
        { kArmour, "filled" },
        { kWeapons, "long-name" },
        { kOthers, "filled" },
    };
    for (const SCategoryScene& scene : kCategoryScenes) {
        Add(scenes, kKind, UIItemStoreListWnd::CategoryWindowId(scene.category), scene.state,
            [category = scene.category](CGalleryStage& stage, std::string& why) {
                return CategoryWindow(stage, category, why);
            });
    }
    // The storage's search for "Knife": every stored knife, the smith's too.
    Add(scenes, kKind, kSearchWnd, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIItemStoreWnd* storage = Storage(stage, StoredItems(), 7, kConsumables, why);
        if (!storage || !storage->SearchEdit()) {
            return nullptr;
        }
        storage->SearchEdit()->SetText("Knife");
        Press(*storage, kSearchButton);
        return Opened(kSearchWnd, why);
    });
}

} // namespace

void AddStorageScenes(std::vector<SGalleryScene>& scenes)
{
    AddStorageWindowScenes(scenes);
    AddSubWindowScenes(scenes);
}

} // namespace galleryf5
