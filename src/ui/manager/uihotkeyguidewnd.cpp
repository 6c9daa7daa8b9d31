/*
 * Draws a keyboard with a list of game functions and their hotkeys, and highlights the keys of the
 * function whose button is held down. OnCreate fills the key table (key code to label and places)
 * and the function list, then makes one button per function. OnProcess polls those buttons and
 * keeps the codes to highlight, which OnDraw looks up in the key table. The functions, their
 * buttons and their hotkey texts share one index and one grid, so their order must stay the same.
 */
#include "ui/manager/uihotkeyguidewnd.h"

#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSelectPageMsg = 22;
// A square key is 36 wide, which leaves a gap of 3 between neighbours.
constexpr int kKeyStep = 39;
constexpr int kHanjaLabelMsg = 3147;
constexpr int kTitleMsg = 3128;
constexpr int kKeySettingsCaptionMsg = 3148;
constexpr std::uint32_t kNoteColor = 0x5B2C24;

// The functions in display order: the name's message id and the hotkey script's entry of
// page 1 (-1: always Escape).
constexpr std::array<std::pair<int, int>, UIHotkeyGuideWnd::kFunctionCount> kFunctionTable { {
    { 105, 47 }, { 104, 1 }, { 283, 2 }, { 106, 9 }, { 103, 5 }, { 3134, 10 }, { 1317, 3 }, { 2859, 8 },
    { 2353, 42 }, { 265, -1 }, { 3135, 46 }, { 2350, 38 }, { 3136, 51 }, { 2646, 49 }, { 3225, 6 }, { 3137, 37 },
    { 574, 17 }, { 3138, 12 },
} };

constexpr const char kBackground[] = "유저인터페이스\\hotkey_guide\\bg_shortcuts.bmp";
constexpr const char kCapSquare[] = "유저인터페이스\\hotkey_guide\\bt_keyboard.bmp";
constexpr const char kCapTall[] = "유저인터페이스\\hotkey_guide\\bt_enter2.bmp";
constexpr const char kCapLeft[] = "유저인터페이스\\hotkey_guide\\bt_left.bmp";
constexpr const char kCapMid[] = "유저인터페이스\\hotkey_guide\\bt_mid.bmp";
constexpr const char kCapRight[] = "유저인터페이스\\hotkey_guide\\bt_right.bmp";

// One position of a key on the keyboard picture. The sizes and the text offset are stored in 8
// bits, so none may exceed 255; the space bar's 246 is close to that.
UIHotkeyGuideWnd::SKeyPlace Place(int x, int y, int width = 36, int alignment = 6, int textOffset = 0, int height = 36)
{
    UIHotkeyGuideWnd::SKeyPlace place;
    place.present = true;
    place.x = x;
    place.y = y;
    place.alignment = std::uint8_t(alignment);
    place.width = std::uint8_t(width);
    place.textOffset = std::uint8_t(textOffset);
    place.height = std::uint8_t(height);
    return place;
}

} // namespace

// Fills the table by virtual key code, the same codes the hotkeys are looked up with. Positions
// are pixels in the window and have to match the keyboard in the background bitmap. A key that
// exists twice on the keyboard has one entry with two places, so both are labelled and highlighted
// together.
void UIHotkeyGuideWnd::FillKeyTable()
{
    const auto key = [this](int code, std::string label, const SKeyPlace& place) {
        SGuideKey& entry = m_keys[code];
        entry.label = std::move(label);
        entry.places[0] = place;
    };
    // A run of square keys: codes, labels and x growing by one key step.
    const auto run = [&key](std::initializer_list<int> codes, int x, int y) {
        // Works for digits and capital letters only, because their virtual key codes equal their
        // characters; other keys need labelled, which takes the text separately.
        for (int code : codes) {
            key(code, std::string(1, char(code)), Place(x, y));
            x += kKeyStep;
        }
    };
    const auto labelled = [&key](std::initializer_list<std::pair<int, const char*>> keys, int x, int y) {
        for (const auto& [code, label] : keys) {
            key(code, label, Place(x, y));
            x += kKeyStep;
        }
    };
    key(27, "Esc", Place(21, 46));
    labelled({ { 112, "F1" }, { 113, "F2" }, { 114, "F3" }, { 115, "F4" } }, 83, 46);
    labelled({ { 116, "F5" }, { 117, "F6" }, { 118, "F7" }, { 119, "F8" } }, 267, 46);
    labelled({ { 120, "F9" }, { 121, "F10" }, { 122, "F11" }, { 123, "F12" } }, 450, 46);
    labelled({ { 44, "PrtSc" }, { 145, "Scroll" }, { 19, "Pause" } }, 624, 46);

    key(192, "`", Place(21, 93));
    run({ '1', '2', '3', '4', '5', '6', '7', '8', '9' }, 60, 93);
    labelled({ { 48, "0" }, { 189, "-" }, { 187, "=" } }, 411, 93);
    key(8, "←", Place(528, 93, 75, 0, 15));
    labelled({ { 45, "Insert" }, { 36, "Home" }, { 33, "PgUp" } }, 624, 93);
    labelled({ { 144, "Num" }, { 111, "/" }, { 106, "*" }, { 109, "-" } }, 759, 93);

    key(9, "Tab", Place(21, 132, 55, 0, 15));
    run({ 'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P' }, 79, 132);
    labelled({ { 219, "[" }, { 221, "]" } }, 469, 132);
    key(220, "\\", Place(547, 132, 56, 0, 11));
    labelled({ { 46, "Delete" }, { 35, "End" }, { 34, "PgDn" } }, 624, 132);
    labelled({ { 103, "7" }, { 104, "8" }, { 105, "9" } }, 759, 132);
    key(107, "+", Place(876, 132, 36, 6, 0, 75));

    key(20, "Caps", Place(21, 171, 75, 0, 15));
    run({ 'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L' }, 99, 171);
    labelled({ { 186, ";" }, { 222, "'" } }, 450, 171);
    key(13, "Enter", Place(528, 171, 75, 2, 20));
    // The number pad's Enter has the same key code as the main one, so it is the second place of
    // that entry; it is a tall key of 75.
    m_keys[13].places[1] = Place(876, 210, 36, 6, 0, 75);
    labelled({ { 100, "4" }, { 101, "5" }, { 102, "6" } }, 759, 171);

    key(16, "Shift", Place(21, 210, 94, 0, 15));
    // The right Shift, under the common Shift code.
    m_keys[16].places[1] = Place(508, 210, 95, 2, 20);
    run({ 'Z', 'X', 'C', 'V', 'B', 'N', 'M' }, 118, 210);
    labelled({ { 188, "," }, { 190, "." }, { 191, "/" } }, 391, 210);
    key(38, "↑", Place(663, 210));
    labelled({ { 97, "1" }, { 98, "2" }, { 99, "3" } }, 759, 210);

    key(17, "Ctrl", Place(21, 249, 55, 0, 15));
    key(18, "Alt", Place(118, 249, 49));
    key(32, "Space", Place(170, 249, 246));
    key(93, "▤", Place(508, 249));
    // The label comes from the message table, unlike the fixed ones around it.
    key(25, GetMsgString(kHanjaLabelMsg), Place(547, 249, 56));
    labelled({ { 37, "←" }, { 40, "↓" }, { 39, "→" } }, 624, 249);
    key(96, "0", Place(759, 249));
    key(110, "Del", Place(837, 249));
}

// Copies the bindings at the time of the call, so the drawn texts and the highlights come from
// this copy and not from the client state. An entry of -1 has no binding to read and gets code 27
// (Escape) without a modifier.
void UIHotkeyGuideWnd::FillFunctions()
{
    for (const auto& [messageId, entry] : kFunctionTable) {
        SGuideFunction function;
        function.messageId = messageId;
        if (entry < 0) {
            function.key = 27;
        } else {
            const UserHotKeyInfo bound = g_clientState.GetHotKey(1, entry);
            function.key = bound.m_first;
            function.modifier = bound.m_second;
        }
        m_functions.push_back(function);
    }
}

void UIHotkeyGuideWnd::OnCreate(int width, int /*height*/)
{
    MakeBaseButton();
    MakeCloseButton("", width);
    FillKeyTable();
    FillFunctions();
    // Six buttons per column: k = 7 is column 1, row 1, at x = 272 and y = 340. FillFunctions must
    // have run, since the loop indexes m_functions.
    for (int k = 0; k < kFunctionCount; ++k) {
        auto* button = new UIBasicButton();
        button->Create(118, 20);
        button->SetText(118, GetMsgString(m_functions[std::size_t(k)].messageId));
        button->Move(k / 6 * 246 + 26, k % 6 * 30 + 310);
        // The message id doubles as the button's id; OnProcess finds the function again by it.
        button->SetId(m_functions[std::size_t(k)].messageId);
        AddChild(button);
        m_functionButtons.push_back(button);
    }
    auto* settings = new UIBmpTextButton();
    // The bitmaps are named before Create, which takes the button's size from GetMaxWidth and
    // GetMaxHeight.
    settings->SetBitmapName("유저인터페이스\\hotkey_guide\\bt_keysettings_normal.bmp", 0);
    settings->SetBitmapName("유저인터페이스\\hotkey_guide\\bt_keysettings_over.bmp", 1);
    settings->SetBitmapName("유저인터페이스\\hotkey_guide\\bt_keysettings_press.bmp", 2);
    settings->Create(settings->GetMaxWidth(), settings->GetMaxHeight());
    settings->SetText(GetMsgString(kKeySettingsCaptionMsg));
    settings->Move(763, 462);
    settings->SetId(kKeySettingsButton);
    AddChild(settings);
}

// Compares the button now in state 2 with the one remembered from the last call and redraws only
// when that changes, so holding a button down costs no repeated drawing.
void UIHotkeyGuideWnd::OnProcess()
{
    const auto pressed = std::find_if(m_functionButtons.begin(), m_functionButtons.end(),
        [](const UIWindow* button) { return button->GetState() == 2; });
    if (pressed != m_functionButtons.end()) {
        const int id = (*pressed)->GetId();
        if (id == m_pressedFunction) {
            return;
        }
        m_highlighted.clear();
        const auto function = std::find_if(m_functions.begin(), m_functions.end(),
            [id](const SGuideFunction& entry) { return entry.messageId == id; });
        // An unbound function (key 0) highlights nothing, but is still remembered below, so the
        // old highlight goes away and the search isn't repeated on the next call.
        if (function != m_functions.end() && function->key != 0) {
            m_highlighted.push_back(function->key);
            if (function->modifier != 0) {
                m_highlighted.push_back(function->modifier);
            }
        }
        m_pressedFunction = id;
        Invalidate();
    } else if (m_pressedFunction != kNoFunction) {
        // Reached once after a button is let go; kNoFunction then keeps later calls idle.
        m_highlighted.clear();
        m_pressedFunction = kNoFunction;
        Invalidate();
    }
}

std::string UIHotkeyGuideWnd::LabelOf(int key) const
{
    // Searches with find, so that an unknown code gives an empty label and adds no key to the
    // table.
    const auto found = m_keys.find(key);
    return found != m_keys.end() ? found->second.label : std::string();
}

// The hotkey as text, modifier first: key 81 with modifier 18 gives "Alt + Q". An unbound function
// reads "Non", and an index out of range gives an empty text.
std::string UIHotkeyGuideWnd::FunctionKeyText(int k) const
{
    if (k < 0 || k >= int(m_functions.size())) {
        return {};
    }
    const SGuideFunction& function = m_functions[std::size_t(k)];
    if (function.key == 0) {
        return "Non";
    }
    const std::string key = LabelOf(function.key);
    return function.modifier != 0 ? LabelOf(function.modifier) + " + " + key : key;
}

// The left edge of a label on its key: alignment 0 counts the offset from the left side, 2 from
// the right side, and other values centre the text and ignore the offset. On the main Enter key (x
// 528, width 75, offset 20) a label 30 wide starts at 528 + 75 - 20 - 30 = 553.
int UIHotkeyGuideWnd::LabelX(const std::string& label, const SKeyPlace& place)
{
    const int width = GetTextWidth(label, 0, 0, 12);
    switch (place.alignment) {
    case 0:
        return place.x + place.textOffset;
    case 2:
        return place.x + place.width - place.textOffset - width;
    default:
        return int(place.x + (place.width - width) * 0.5);
    }
}

void UIHotkeyGuideWnd::DrawKeyCap(const SKeyPlace& place)
{
    // Square and tall keys have a bitmap of their own; other widths are put together from a left
    // end, repeated middle pieces and a right end, 6 pixels apart.
    if (place.width == 36) {
        DrawBitmap(place.x, place.y, GetUIBitmap(place.height == 75 ? kCapTall : kCapSquare), true);
        return;
    }
    const int width = place.width;
    DrawBitmap(place.x, place.y, GetUIBitmap(kCapLeft), true);
    for (int i = 1; i <= (width - 12) / 6; ++i) {
        DrawBitmap(place.x + 6 * i, place.y, GetUIBitmap(kCapMid), true);
    }
    // Closes the gap left when the middle isn't a multiple of 6, by overlapping the last piece.
    // For width 75, ten pieces reach 66, one more at 63 reaches 69, and the right end starts
    // there.
    if ((width - 12) % 6 != 0) {
        DrawBitmap(place.x + width - 12, place.y, GetUIBitmap(kCapMid), true);
    }
    DrawBitmap(place.x + width - 6, place.y, GetUIBitmap(kCapRight), true);
}

void UIHotkeyGuideWnd::DrawKeyLabel(const std::string& label, const SKeyPlace& place)
{
    TextOut(LabelX(label, place), place.y + int((place.height - 12) * 0.5), label, 0, 0, 12, kLabelColor);
}

void UIHotkeyGuideWnd::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap(kBackground), false);
    DrawTitleBar(false, GetMsgString(kTitleMsg), GetWidth());
    // Caps are drawn before the labels, which would otherwise be covered. Only highlighted keys
    // get one, and a code missing from the table is skipped.
    for (int code : m_highlighted) {
        const auto found = m_keys.find(code);
        if (found == m_keys.end()) {
            continue;
        }
        for (const SKeyPlace& place : found->second.places) {
            if (place.present) {
                DrawKeyCap(place);
            }
        }
    }
    for (const auto& [code, key] : m_keys) {
        for (const SKeyPlace& place : key.places) {
            if (place.present) {
                DrawKeyLabel(key.label, place);
            }
        }
    }
    for (int k = 0; k < int(m_functions.size()); ++k) {
        const std::string text = FunctionKeyText(k);
        const int width = GetTextWidth(text, 0, 0, 12, true);
        // Centred in a field 100 wide beside the function's button: in the first column a text 40
        // wide starts at 156 + 30 = 186. A text wider than 100 sticks out equally on both sides.
        TextOut(int(k / 6 * 246 + 156 + (100 - width) * 0.5), k % 6 * 30 + 315, text, 0, 0, 12, kFunctionKeyColor,
            true);
    }
    char joined[512];
    // snprintf cuts the joined captions to the buffer if the translated texts are long.
    std::snprintf(joined, sizeof joined, "%s / %s", GetMsgString(3129), GetMsgString(3045));
    TextOutCentered(4, 32, joined, 75, 0, 12, kLabelColor);
    TextOutCentered(207, 34, GetMsgString(3130), 159, 0, 11, kNoteColor);
    TextOutCentered(604, 32, GetMsgString(3131), 75, 0, 12, kLabelColor);
    std::snprintf(joined, sizeof joined, "%s / %s", GetMsgString(3132), GetMsgString(3133));
    TextOutCentered(791, 313, joined, 102, 0, 12, kLabelColor);
    TextOutCentered(770, 346, GetMsgString(3139), 55, 0, 12, kLabelColor);
    TextOutCentered(859, 346, GetMsgString(3140), 55, 0, 12, kLabelColor);
}

std::intptr_t UIHotkeyGuideWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg && value1 == kCloseButton) {
        GetUIHost().DeleteWindow(kWindowId);
    } else if (message == kButtonMsg && value1 == kKeySettingsButton) {
        // The guide closes even when no settings window could be made; only the page message
        // depends on it.
        if (UIWindow* settings = GetUIHost().MakeWindow(kHotkeySettingsId)) {
            settings->SendMsg(this, kSelectPageMsg, 1, 0, 0, 0);
        }
        GetUIHost().DeleteWindow(kWindowId);
    }
    // Both buttons' messages are passed on to the base class as well, like any other message.
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
