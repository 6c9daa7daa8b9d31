/*
 * Keeps the minimap's memos in a text file and in a fixed set of buttons. The buttons are the
 * working copy: a button at a positive position is a memo, one parked at -100 is free. LoadMemos
 * fills buttons from the file, SaveMemos rewrites the file from the buttons, and DeleteMemo runs
 * both in turn. OnCreate has to make the buttons before the first load.
 */
#include "windows/hud/uiminimapwnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/msgstringtable.h"
#include "platform/fs.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/uihost.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr std::size_t kMemoLineBytes = 1023;
constexpr int kMemoMaxLines = 39;
constexpr std::size_t kMemoTextBytes = 30;
constexpr int kMemoAnswerYes = 170;

// A memo position as the file writes it; anything that is not a whole decimal reads as 0,
// which ends the reading like a position outside the window.
int ReadMemoNumber(std::string_view token)
{
    int value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    return error == std::errc() && end == token.data() + token.size() ? value : 0;
}

// Splits at LF and drops CR, so both kinds of line end read alike. Bytes past 1023 in a line are
// dropped up to the next LF, and a last line without LF still counts.
std::vector<std::string> MemoFileLines(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (const std::uint8_t byte : bytes) {
        if (byte == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (byte != '\r' && line.size() < kMemoLineBytes) {
            line.push_back(static_cast<char>(byte));
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

bool IsMemoSeparator(char c)
{
    return c == '\t' || c == ' ' || c == ',' || c == '\r' || c == '\n';
}

} // namespace

std::string UIMiniMapWnd::MemoFileName()
{
    const IGameModeView* view = GetGameModeView();
    const std::string map = view ? view->GetCurrentMapName() : std::string();
    return plat::InstallRootName() + "\\Memo\\" + plat::SafeComponent("$$" + map.substr(0, map.find('.')) + ".txt");
}

std::string UIMiniMapWnd::MemoLine(int x, int y, std::string_view text)
{
    std::string line = std::to_string(x) + "\t" + std::to_string(y) + "\t";
    for (const char c : text) {
        // A pasted CR LF or a tab would split the memo or shift its fields.
        line.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c);
    }
    return line + "\r\n";
}

void UIMiniMapWnd::ParkMemoButtons()
{
    for (UIBitmapButton* button : m_memoButtons) {
        if (button) {
            button->Move(-100, -100);
            button->SetToolTip("");
        }
    }
}

int UIMiniMapWnd::LoadMemos()
{
    // Parks the buttons first so that memos of an earlier load do not remain behind the new ones.
    ParkMemoButtons();
    const auto bytes = plat::ReadWholeFile(MemoFileName());
    if (!bytes) {
        return 0;
    }
    int loaded = 0;
    int lineCount = 0;
    std::vector<std::string> tokens;
    for (const std::string& line : MemoFileLines(*bytes)) {
        if (lineCount++ >= kMemoMaxLines || loaded >= kMaxMemos) {
            break;
        }
        std::size_t at = 0;
        while (at < line.size()) {
            while (at < line.size() && IsMemoSeparator(line[at])) {
                ++at;
            }
            const std::size_t start = at;
            while (at < line.size() && !IsMemoSeparator(line[at])) {
                ++at;
            }
            if (at > start) {
                tokens.emplace_back(line.substr(start, at - start));
            }
        }
        if (tokens.size() < 2) {
            continue;
        }
        const int x = ReadMemoNumber(tokens[0]);
        const int y = ReadMemoNumber(tokens[1]);
        // Ends the whole reading, not just this line, so memos further down in the file are not
        // shown.
        if (x <= 0 || y <= 0 || x > GetWidth() || y > GetHeight()) {
            break;
        }
        std::string text;
        // The fields "12", "40", "buy", "herbs" give the text " buy herbs". The length is tested
        // before a word is added, so the last word may carry the text past 30 bytes.
        for (std::size_t i = 2; i < tokens.size() && text.size() <= kMemoTextBytes; ++i) {
            text += " " + tokens[i];
        }
        tokens.clear();
        if (UIBitmapButton* button = m_memoButtons[static_cast<std::size_t>(loaded)]) {
            button->Move(x, y);
            button->SetToolTip(text.c_str());
        }
        ++loaded;
    }
    m_memoCount = loaded;
    Invalidate();
    return loaded;
}

// Parked buttons have negative positions and are skipped. The file is written anew as a whole,
// with no lines when no memo is left, and a failed write returns 0.
int UIMiniMapWnd::SaveMemos()
{
    std::string text;
    int written = 0;
    for (const UIBitmapButton* button : m_memoButtons) {
        if (button && button->GetX() > 0 && button->GetY() > 0) {
            text += MemoLine(button->GetX(), button->GetY(), button->GetToolTip());
            ++written;
        }
    }
    // The text is written as raw bytes, so the CR LF from MemoLine reaches the call unchanged.
    const bool saved = plat::WriteWholeFile(
        MemoFileName(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return saved ? written : 0;
}

void UIMiniMapWnd::DeleteMemo(int index)
{
    const int answer = GetUIHost().ShowMsgBox(GetMsgString(2751), 2, "메시지", 280, 120);
    // The box ran frames: the button is found again rather than kept from before it.
    if (answer != kMemoAnswerYes || index < 0 || index >= kMaxMemos) {
        return;
    }
    // Parking the button is what deletes the memo, as SaveMemos passes over it.
    if (UIBitmapButton* button = m_memoButtons[static_cast<std::size_t>(index)]) {
        button->SetToolTip("");
        button->Move(-100, -100);
    }
    SaveMemos();
    // Reloading packs the remaining memos into the first buttons: after memo 1 of 0 to 2 is
    // deleted, the old memo 2 sits in button 1 and answers to id 549.
    m_memoCount = LoadMemos();
    Invalidate();
}
