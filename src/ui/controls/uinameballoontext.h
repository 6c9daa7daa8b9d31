#pragma once

#include "ui/controls/uiballoontext.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CBitmapRes;

// What the name balloon reads of an actor's name card: six texts (0 the name, 1 the party,
// 2 the guild, 3 the guild title, 4 the title in front of the name, 5 the line above it) and
// the group number. The actor fills it; the texts come from the server.
struct SNameCardView {
    std::array<std::string, 6> texts;
    int group = 0;
};

// The name balloon of the actor under the mouse: its name, titles and guild lines with an
// outline, and in front of them a guild emblem (animated ones are redrawn every frame) or a
// monster-kind mark. Owned by the window manager; the game mode keeps one.
class UINameBalloonText : public UIBalloonText {
public:
    UINameBalloonText();

    void OnProcess() override;
    void OnDraw() override;
    virtual void SetEmblem(std::string_view name, int framed);
    // Composes the lines of a card; with `cut` the name ends before its first '#'. Monster
    // kinds 1 and 2 show their mark when the card has no group.
    virtual void SetNameCard(const SNameCardView& card, bool cut, int monsterKind);
    virtual void SetText(std::string_view text);

    const std::string& GetEmblemName() const { return m_emblemName; }
    int GetTextWidth() const { return m_textWidth; }
    using UIWindow::GetTextWidth;

protected:
    // The name-balloon font of the settings: its size (larger for some services) and bold.
    // Lines are measured and drawn in it; the balloon's own font size spaces them.
    static int NameFontSize();
    static bool NameBold();
    // The card's lines and the widest line's text width; keeps the monster kind.
    void ComposeCard(const SNameCardView& card, bool cut, int monsterKind);
    // Keeps the emblem of that name (a ".bmp" name shown from its ".gif" twin where one exists)
    // and the framed flag; false, with no emblem kept, when no such picture exists.
    bool TakeEmblem(std::string_view name, int framed);
    // The bitmap the emblem draws with: a ".bmp" or ".gif" name loads resolved as it is, any
    // other name is a guild emblem file whose picture is drawn. Null when it cannot be had.
    CBitmapRes* EmblemBitmap() const;
    int NameTextWidth(std::string_view line);

    std::string m_emblemName;
    int m_textWidth = 0;
    std::uint8_t m_monsterKind = 0;
    std::uint8_t m_framed = 0;
};
