// Item names per item against joining the same pieces looked up beforehand, and the item
// text tables' load against the '#'-table reader alone over the same files.
#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "gamedata/itemtexttables.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/texttablereader.h"
#include "support/tempinstallroot.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kItems = 20000;
constexpr int kCards = 2000;
// Card ids run from 4001 to 6000, inside the item id range of 1 to 20000, so FillTables gives each
// of them both an item row and a card row.
constexpr int kFirstCard = 4001;
constexpr int kNamedItems = 1000;

void FillTables()
{
    // The tables are shared by the benchmarks of this process, so filling starts from empty
    // whatever ran before.
    ClearItemTables();
    for (int id = 1; id <= kItems; ++id) {
        ITEM_DESC& item = GetItemTable()[id];
        item.m_identifiedName = "Item_" + std::to_string(id);
        item.m_unidentifiedName = "Unknown_" + std::to_string(id);
        item.m_slotCount = id % 5;
    }
    for (int id = kFirstCard; id < kFirstCard + kCards; ++id) {
        // The conditional picks the field to assign: 4002 divides by 3 and gets a postfix, 4001
        // gets a prefix.
        SCardNameInfo& card = GetCardTable()[id];
        (id % 3 == 0 ? card.m_postfix : card.m_prefix) = "Word" + std::to_string(id);
    }
}

// Plain, slotted with 0 to 4 cards, crafted, named and pet eggs.
std::vector<SItemInfo> MixedItems()
{
    std::vector<SItemInfo> items(kNamedItems);
    for (int n = 0; n < kNamedItems; ++n) {
        SItemInfo& item = items[static_cast<std::size_t>(n)];
        // The step of 37 spreads the ids over the table and the modulo keeps them in 1 to 20000: n
        // = 540 gives 19981, n = 541 wraps to 18.
        item.SetItemId(1 + (n * 37) % kItems);
        item.m_isIdentified = 1;
        item.m_refineLevel = n % 11;
        switch (n % 5) {
        case 0: item.m_itemType = 3; break;
        case 1:
            item.m_itemType = 5;
            for (int slot = 0; slot < n % 5; ++slot) {
                item.m_cards[static_cast<std::size_t>(slot)] = kFirstCard + (n + slot) % kCards;
            }
            break;
        case 2: item.m_itemType = 4; item.m_cards = { 255, 3 | (10 << 8), n, 0 }; break;
        case 3: item.m_itemType = 4; item.m_cards = { 254, 0, n, 0 }; break;
        // Replaces the id set before the switch: n = 4 gives 9005, and the highest possible id,
        // 9400, still has a row in the filled table.
        default: item.SetItemId(9001 + n % 400); item.m_itemType = 7; item.m_cards = { 0, 0, 0, 1 }; break;
        }
    }
    return items;
}

void BM_GetFullName(benchmark::State& state)
{
    FillTables();
    CPlayerNameDictionary::CreateInstance();
    for (int n = 0; n < kNamedItems; ++n) {
        // The keys 0 to 999 cover each n that MixedItems stores in the third card slot of its
        // crafted and named items.
        g_PlayerNameDictionary->AddName(static_cast<std::uint32_t>(n), "Smith" + std::to_string(n));
    }
    const std::vector<SItemInfo> items = MixedItems();
    for (auto _ : state) {
        for (const SItemInfo& item : items) {
            benchmark::DoNotOptimize(item.GetFullName());
        }
    }
    state.SetItemsProcessed(state.iterations() * kNamedItems);
    CPlayerNameDictionary::DestroyInstance();
    ClearItemTables();
}
BENCHMARK(BM_GetFullName);

// The floor: the same pieces, looked up beforehand, joined into a reserved string.
void BM_JoinPiecesFloor(benchmark::State& state)
{
    FillTables();
    std::vector<std::vector<std::string>> pieces;
    for (const SItemInfo& item : MixedItems()) {
        // The pieces are copied into strings while the tables are filled, so the timed loop does
        // no look-up.
        pieces.push_back({ item.GetRefinePrefix(), item.GetCardPrefixText(), item.GetBaseName(),
            item.GetCardSuffixText(), item.GetSlotCountSuffix() });
    }
    for (auto _ : state) {
        for (const auto& parts : pieces) {
            std::string name;
            // Reserving up front spares names of up to 150 characters any regrowth while the
            // pieces are appended.
            name.reserve(150);
            for (const std::string& part : parts) {
                name.append(part);
            }
            benchmark::DoNotOptimize(name);
        }
    }
    state.SetItemsProcessed(state.iterations() * kNamedItems);
    ClearItemTables();
}
BENCHMARK(BM_JoinPiecesFloor);

// item.txt has to stay first: BM_SplitTablesOnly picks the reader's mode by comparing with entry
// 0.
const char* const kTableFiles[] = { "item.txt", "itemSlotTable.txt", "itemParamTable.txt", "CardPrefixNameTable.txt" };

void WriteTables(const TempInstallRoot& root)
{
    std::string item;
    std::string slots;
    std::string params;
    for (int id = 1; id <= kItems; ++id) {
        const std::string number = std::to_string(id);
        // Each item has a name and a description closed by a lone '#'. Odd ids then carry one
        // marker line, while even ids get a second name and description: id 2 adds Unknown_2,
        // Hidden. and the closing '#'.
        item += number + "#\r\nItem_" + number + "#\r\nA line of description.\r\nAnother line.\r\n#\r\n"
            + (id % 2 ? "idenitfied equal unidentified#\r\n" : "Unknown_" + number + "#\r\nHidden.\r\n#\r\n");
        slots += number + "#2#\r\n";
        params += number + "#1#2#\r\n";
    }
    std::string cards;
    for (int id = kFirstCard; id < kFirstCard + kCards; ++id) {
        cards += std::to_string(id) + "#Word" + std::to_string(id) + "#\r\n";
    }
    root.WriteFile("data/item.txt", item);
    root.WriteFile("data/itemSlotTable.txt", slots);
    root.WriteFile("data/itemParamTable.txt", params);
    root.WriteFile("data/CardPrefixNameTable.txt", cards);
    root.WriteFile("data/ItemMoveInfoV5.txt", "501 1 0 0 0 0 0 0 0 \r\n");
}

// The files are written before the loop, so only loading is timed. Clearing waits until after the
// loop, so each later pass starts from the state the previous load left.
void BM_LoadItemTables(benchmark::State& state)
{
    TempInstallRoot root;
    WriteTables(root);
    for (auto _ : state) {
        LoadItemTables();
    }
    ClearItemTables();
}
BENCHMARK(BM_LoadItemTables)->Unit(benchmark::kMillisecond);

void BM_SplitTablesOnly(benchmark::State& state)
{
    TempInstallRoot root;
    WriteTables(root);
    for (auto _ : state) {
        // Both are made anew in each pass, so their allocation and release count in the time. The
        // fields are raw pointers, and owner, declared first, is destroyed after them.
        TableBufferList owner;
        std::vector<const char*> fields;
        for (const char* name : kTableFiles) {
            // Comparing pointers is enough here, because name is a copy of the array's own entry;
            // only item.txt is read with BlockMarks.
            LoadHashDelimitedTable(owner, fields, name,
                name == kTableFiles[0] ? HashTableMode::BlockMarks : HashTableMode::Fields);
            benchmark::DoNotOptimize(fields.data());
        }
    }
}
BENCHMARK(BM_SplitTablesOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
