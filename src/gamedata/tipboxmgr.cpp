/*
 * Holds the tips a script registers and lays out the picture of the tip on show. The load runs row
 * functions that fill the tips by id, so rows of different kinds for one tip may come in any
 * order. Selecting a tip copies it into the current tip, goes back to page 0 and works out the
 * picture's place from its grid cell, scale and pixel size. The size comes from the game data
 * hooks; without one there is no picture. The random pick and the search share one result list, so
 * each replaces what the other left there.
 */
#include "gamedata/tipboxmgr.h"

#include "gamedata/gamedatahooks.h"
#include "gamedata/luanumber.h"
#include "gamedata/tablescript.h"
#include "platform/codepage.h"
#include "resource/floattoint.h"

#include <algorithm>
#include <array>
#include <cstdlib>

CTipBoxMgr* g_TipBoxMgr = nullptr;

namespace {

int (*s_random)() = nullptr;

// Bitmaps live in the user-interface folder; any other image name is a sprite.
constexpr std::string_view kBitmapFolder = "유저인터페이스\\";

// The grid the images are placed in: 3 columns of cells 80 wide and 106 2/3 high, and the
// window area a sprite must stay inside.
constexpr float kCellWidth = 80;
constexpr float kCellHeight = 106.666664f;
// The centre line of the first row, not its upper edge: 17 + 106.666664 / 2 = 70.33. The layout
// functions subtract half the drawn height from it.
constexpr float kFirstCellTop = 70.33333f;
constexpr float kBitmapLeft = 1;
constexpr float kBitmapTop = 17;
constexpr float kSpriteRight = 240;
constexpr float kSpriteBottom = 320;

// Each row's checks in the order they run, with the texts the scripts know.
constexpr SRowCheck kTipChecks[] = {
    { 4, false, "4th argment is must string" },
    { 3, true, "3nd argment is must number" },
    { 2, false, "2st argment is must string" },
};
constexpr SRowCheck kImgcoordChecks[] = {
    { 3, true, "3nd argment is must number" },
    { 2, true, "2nd argment is must number" },
    { 1, true, "1st argment is must number" },
};
constexpr SRowCheck kPageExChecks[] = {
    { 8, true, "8nd argment is must number" },
    { 7, true, "7nd argment is must number" },
    { 6, true, "6st argment is must number" },
    { 5, true, "5st argment is must number" },
    { 4, true, "4st argment is must number" },
    { 3, true, "3st argment is must number" },
    { 2, true, "2st argment is must number" },
    { 1, true, "1st argment is must number" },
};
constexpr SRowCheck kPageChecks[] = {
    { 1, true, "2st argment is must number" },
    { 2, false, "1th argment is must string" },
};

// The id is tested last, and only for being a number other than 0.
int AddTip(lua_State* state)
{
    const SRowArgs args(state, 4);
    const char* failure = FirstFailedCheck(args, kTipChecks);
    if (!failure && args.Int(1) == 0) {
        failure = "1st argment is must number";
    }
    CTipBoxMgr& manager = args.Owner<CTipBoxMgr>();
    return TakeRow(state, failure, [&] {
        STipData& tip = manager.Tip(args.Int(1));
        // A second row for the same id overwrites these three fields but keeps the pages, marks
        // and image placement already stored.
        tip.title = args.Text(2);
        tip.listed = args.Int(3) == 1;
        tip.imageName = args.Text(4);
    });
}

int AddImgcoord(lua_State* state)
{
    const SRowArgs args(state, 3);
    CTipBoxMgr& manager = args.Owner<CTipBoxMgr>();
    return TakeRow(state, FirstFailedCheck(args, kImgcoordChecks), [&] {
        STipData& tip = manager.Tip(args.Int(1));
        tip.imageSlot = args.Int(2);
        tip.imageScale = args.Int(3);
    });
}

// A mark of kind -1 or for an id below 1 is taken without being kept.
int AddPageEx(lua_State* state)
{
    const SRowArgs args(state, 8);
    if (const char* failure = FirstFailedCheck(args, kPageExChecks)) {
        return TakeRow(state, failure, [] {});
    }
    const int id = args.Int(1);
    const STipMark mark { args.Int(2), args.Int(3), args.Int(4), args.Int(5), args.Int(6), args.Int(7),
        LuaNumberToFloat(args.Number(8)) };
    CTipBoxMgr& manager = args.Owner<CTipBoxMgr>();
    return TakeRow(state, nullptr, [&] {
        if (mark.kind != -1 && id > 0) {
            manager.Tip(id).marks.push_back(mark);
        }
    });
}

int AddPage(lua_State* state)
{
    const SRowArgs args(state, 2);
    CTipBoxMgr& manager = args.Owner<CTipBoxMgr>();
    return TakeRow(state, FirstFailedCheck(args, kPageChecks), [&] {
        std::string page(args.Text(2));
        // The script text spells a line break as a backslash and an n; each pair becomes one line
        // feed, so a four-character text of A, the pair and B shrinks to three. The search resumes
        // just after the replaced character.
        for (std::size_t at = page.find("\\n"); at != std::string::npos; at = page.find("\\n", at + 1)) {
            page.replace(at, 2, 1, '\n');
        }
        manager.Tip(args.Int(1)).pages.push_back(std::move(page));
    });
}

constexpr SLuaFunction kTipBoxRows[] = {
    { "AddTip", &AddTip },
    { "AddImgcoord", &AddImgcoord },
    { "AddPageEx", &AddPageEx },
    { "AddPage", &AddPage },
};

// Whether `text` stands in `title` starting at a character boundary of the code page.
bool ContainsAtCharacter(std::string_view title, std::string_view text, int codePage)
{
    // Steps two bytes over a lead byte and its trail byte, so a match cannot begin in the middle
    // of a double-byte character. An empty text matches at once, even in an empty title; a text
    // longer than the title never enters the loop.
    for (std::size_t at = 0; at + text.size() <= title.size();) {
        if (title.compare(at, text.size(), text) == 0) {
            return true;
        }
        at += plat::IsLeadByte(codePage, static_cast<std::uint8_t>(title[at])) ? 2 : 1;
    }
    return false;
}

} // namespace

bool CTipBoxMgr::Init()
{
    STableScript script { "System/tipbox.lua", "TipBox", kTipBoxRows, ETableScriptMessage::ErrorFound };
    script.fallbackFileName = "System/tipbox.lub";
    return LoadTableScript(script, this);
}

void CTipBoxMgr::SetRandomSource(int (*random)())
{
    s_random = random;
}

const STipData& CTipBoxMgr::SelectRandomTip()
{
    m_results.clear();
    // The map is ordered by id, so the candidates are collected in ascending order and a given
    // draw picks the same tip for the same table.
    for (const auto& [id, tip] : m_tips) {
        if (id < kFirstUnpickedId && tip.listed) {
            m_results.push_back(id);
        }
    }
    m_currentPage = 0;
    if (m_results.empty()) {
        m_currentTip = m_emptyTip;
    } else {
        const int drawn = s_random ? s_random() : std::rand();
        // The unsigned cast keeps the index in range even when the random source returns a
        // negative number. With 5 candidates a draw of 7 picks index 2. The size is not zero here,
        // as the empty list was handled above.
        const std::size_t pick = static_cast<unsigned>(drawn) % m_results.size();
        m_currentTip = m_tips.at(m_results[pick]);
    }
    LayoutImage();
    return m_currentTip;
}

void CTipBoxMgr::SelectTip(std::int32_t id)
{
    m_currentPage = 0;
    const auto found = m_tips.find(id);
    if (found != m_tips.end()) {
        m_currentTip = found->second;
    }
    LayoutImage();
}

const STipData& CTipBoxMgr::GetTip(std::int32_t id) const
{
    const auto found = m_tips.find(id);
    return found != m_tips.end() ? found->second : m_emptyTip;
}

const std::vector<std::int32_t>& CTipBoxMgr::SearchTips(std::string_view text)
{
    m_results.clear();
    const int codePage = LanguageCodePage();
    for (const auto& [id, tip] : m_tips) {
        if (tip.listed && ContainsAtCharacter(tip.title, text, codePage)) {
            m_results.push_back(id);
        }
    }
    return m_results;
}

bool CTipBoxMgr::IsLastPage() const
{
    // The sign test matters for page -1: the cast and the addition wrap it to 0, which would equal
    // the page count of a tip without pages.
    return static_cast<std::size_t>(m_currentPage) + 1 == m_currentTip.pages.size() && m_currentPage >= 0;
}

void CTipBoxMgr::LayoutImage()
{
    if (m_currentTip.imageName.empty()) {
        // Only the kind is reset; position, size and path keep the values of the previous picture,
        // so they mean something only while the kind is not kImageNone.
        m_imageKind = kImageNone;
        return;
    }
    // Slots count from 1, row by row. Slot 5 gives cell 4, so column 1 and row 1, with its centre
    // at x = 80 + 40 = 120 and y = 106.67 + 70.33 = 177. Widening before the subtraction keeps the
    // smallest int from overflowing.
    const std::int64_t cell = static_cast<std::int64_t>(m_currentTip.imageSlot) - 1;
    m_imageX = static_cast<float>(cell % 3) * kCellWidth + kCellWidth / 2;
    m_imageY = static_cast<float>(cell / 3) * kCellHeight + kFirstCellTop;
    const float factor = static_cast<float>(m_currentTip.imageScale) / 100;
    const bool laidOut = m_currentTip.imageName.find(kBitmapFolder) != std::string::npos ? LayoutBitmap(factor)
                                                                                          : LayoutSprite(factor);
    // The window draws the rectangle in whole pixels: a slot or scale that puts it beyond them
    // leaves no picture.
    const auto inPixels = [](float value) { return TruncToInt32(value).has_value(); };
    if (!laidOut || !std::ranges::all_of(std::array { m_imageX, m_imageY, m_imageWidth, m_imageHeight }, inPixels)) {
        m_imageKind = kImageNone;
    }
    m_imageFactor = factor;
}

bool CTipBoxMgr::LayoutBitmap(float factor)
{
    m_imagePath = m_currentTip.imageName + ".bmp";
    const auto bitmapSize = GameDataHooks().bitmapSize;
    int width = 0;
    int height = 0;
    if (!bitmapSize || !bitmapSize(m_imagePath, width, height)) {
        return false;
    }
    m_imageX -= static_cast<float>(width) * 0.5f * factor;
    m_imageY -= static_cast<float>(height) * 0.5f * factor;
    // The clip is how far the picture reaches past the left or upper limit. A bitmap 120 wide at
    // 100 percent in slot 1 starts at 40 - 60 = -20, so 21 pixels are clipped and it is moved to
    // 1. Both values must fit an int before either is used.
    const auto clipX = TruncToInt32(kBitmapLeft - m_imageX);
    const auto clipY = TruncToInt32(kBitmapTop - m_imageY);
    if (!clipX || !clipY) {
        return false;
    }
    // Tests the position before the next line moves it; in the other order the clip would come out
    // as 0 every time.
    m_clipX = m_imageX < kBitmapLeft ? *clipX : 0;
    m_imageX = m_imageX < kBitmapLeft ? kBitmapLeft : m_imageX;
    m_clipY = m_imageY < kBitmapTop ? *clipY : 0;
    m_imageY = m_imageY < kBitmapTop ? kBitmapTop : m_imageY;
    m_imageWidth = static_cast<float>(width) * factor;
    m_imageHeight = static_cast<float>(height) * factor;
    m_imageKind = kImageBitmap;
    return true;
}

bool CTipBoxMgr::LayoutSprite(float factor)
{
    m_imagePath = "sprite\\" + m_currentTip.imageName;
    const auto spriteFrameSize = GameDataHooks().spriteFrameSize;
    int width = 0;
    int height = 0;
    if (!spriteFrameSize || !spriteFrameSize(m_imagePath + ".spr", width, height)) {
        return false;
    }
    const float drawnWidth = static_cast<float>(width) * factor;
    const float drawnHeight = static_cast<float>(height) * factor;
    m_imageX -= drawnWidth * 0.5f;
    m_imageY -= drawnHeight * 0.5f;
    // A sprite is shifted back inside rather than clipped. One 100 wide at 100 percent in slot 3
    // starts at 200 - 50 = 150 and would end at 250, so it moves left by 10 to 140. The left and
    // upper sides are not limited, and the clip values are left untouched.
    if (m_imageX + drawnWidth > kSpriteRight) {
        m_imageX -= m_imageX + drawnWidth - kSpriteRight;
    }
    if (m_imageY + drawnHeight > kSpriteBottom) {
        m_imageY -= m_imageY + drawnHeight - kSpriteBottom;
    }
    m_imageWidth = drawnWidth;
    m_imageHeight = drawnHeight;
    m_imageKind = kImageSprite;
    return true;
}
