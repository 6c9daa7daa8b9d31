// The aligned edit control and the money field, typed into through the language object.
#include "appbase/language.h"
#include "platform/virtualkey.h"
#include "ui/text/uieditctrl_currency.h"
#include "ui/text/uieditctrl_custom.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CurrencyEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_language = CreateLanguage(SLanguageConfig {});
        g_Language = m_language.get();
        m_form.Create(300, 100);
        m_money = new UIEditCtrl_Currency;
        m_money->Create(150, 18);
        m_money->SetMaxLength(13);
        m_form.AddChild(m_money);
    }
    void TearDown() override
    {
        m_host.focus = nullptr;
        g_Language = nullptr;
    }
    // Puts the text in the field with the caret at `caret`, as a frame has regrouped it.
    void Start(const std::string& text, int caret)
    {
        m_host.SetFocusEdit(nullptr);
        m_money->SetText(text);
        m_host.SetFocusEdit(m_money);
        m_money->OnProcess();
        m_language->SetSelection(caret, caret);
    }
    // One key as the window manager hands it on: the key-down message first, then the
    // language object applies it; then a frame.
    void Key(int virtualKey)
    {
        m_money->SendMsg(nullptr, 256, virtualKey, 0, 0, 0);
        if (virtualKey == plat::VK_BACK) {
            m_language->OnChar(8, 0);
        } else {
            m_language->OnKeyDown(std::uintptr_t(virtualKey), 0);
        }
        m_money->OnProcess();
    }
    void Type(const std::string& text)
    {
        for (const char c : text) {
            m_language->OnChar(std::uint8_t(c), 0);
            m_money->OnProcess();
        }
    }
    int Caret() const
    {
        int anchor = 0, caret = 0;
        m_language->GetSelection(anchor, caret);
        return caret;
    }

    FocusEditHost m_host;
    FakeTextScope m_text;
    std::unique_ptr<CLanguage> m_language;
    MsgRecorderWindow m_form;
    UIEditCtrl_Currency* m_money = nullptr;
};

} // namespace

TEST_F(CurrencyEditTest, TypingKeepsTheAmountGrouped)
{
    Start("0", 1);
    m_language->SetSelection(0, 1); // typing replaces the owner's "0"
    std::vector<std::pair<std::string, int>> seen;
    for (const char c : std::string("1234")) {
        Type(std::string(1, c));
        seen.push_back({ m_money->GetText(), Caret() });
    }
    EXPECT_EQ(
        seen, (std::vector<std::pair<std::string, int>> { { "1", 1 }, { "12", 2 }, { "123", 3 }, { "1,234", 5 } }));

    struct SCase {
        const char* name;
        const char* start;
        int caret;
        const char* typed; // typed text, or empty for the key
        int key;
        const char* text;
        int caretAfter;
    };
    const SCase cases[] = {
        { "a digit before a comma", "1,234", 1, "9", 0, "19,234", 2 },
        { "backspace behind the first comma", "1,234,567", 2, "", plat::VK_BACK, "234,567", 0 },
        { "backspace behind a later comma", "12,345", 3, "", plat::VK_BACK, "1,345", 1 },
        { "backspace at the start removes nothing", "1,234", 0, "", plat::VK_BACK, "1,234", 0 },
        { "delete on a comma", "1,234", 1, "", plat::VK_DELETE, "134", 1 },
        { "delete at the start", "1,234", 0, "", plat::VK_DELETE, "234", 0 },
        { "deleting every digit", "5", 1, "", plat::VK_BACK, "0", 1 },
        { "letters vanish", "12", 2, "ab", 0, "12", 2 },
        { "the maximum admits ten digits", "999,999,999", 11, "9", 0, "9,999,999,999", 13 },
        // A digit past the maximum is dropped; the amount keeps the digits in front of it.
        { "a digit past the maximum", "1,234,567,890", 13, "5", 0, "1,234,567,890", 13 },
        { "a digit inside a full amount", "1,234,567,890", 1, "5", 0, "1,523,456,789", 3 },
        { "a long paste", "0", 1, "1234567890123456789012345678901234567890", 0, "1,234,567,890", 13 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.start, c.caret);
        if (*c.typed == '\0') {
            Key(c.key);
        } else if (std::string(c.typed).size() > 2) {
            m_language->InsertText(c.typed);
            m_money->OnProcess();
        } else {
            Type(c.typed);
        }
        EXPECT_EQ(m_money->GetText(), c.text);
        EXPECT_EQ(Caret(), c.caretAfter);
    }
}

TEST_F(CurrencyEditTest, AmountsNeverOverflow)
{
    EXPECT_EQ(UIEditCtrl_Currency::ReadAmount("1,234", 13), 1234);
    EXPECT_EQ(UIEditCtrl_Currency::ReadAmount("", 13), 0);
    EXPECT_EQ(UIEditCtrl_Currency::ReadAmount(std::string(40, '9'), 255), INT64_MAX);
    EXPECT_EQ(UIEditCtrl_Currency::ReadAmount("12345", 3), 123);
    EXPECT_EQ(UIEditCtrl_Currency::ReadAmount("0,012,345", 5), 1234);
    EXPECT_EQ(UIEditCtrl_Currency::ReadAmount("12345", 0), 0);
}

TEST_F(CurrencyEditTest, CustomDrawingAlignsTheWholeText)
{
    struct SCase {
        int alignment;
        std::uint8_t fontFlag;
        int x;
    };
    // "abcde" is 30 pixels wide (40 in bold) in a 150-pixel control with x offset 1.
    const SCase cases[] = {
        { UIEditCtrl_Custom::kAlignLeft, 0, 4 },
        { UIEditCtrl_Custom::kAlignRight, 0, 150 - 4 - 30 },
        { UIEditCtrl_Custom::kAlignCentre, 0, 75 - 15 },
        { UIEditCtrl_Custom::kAlignRight, 1, 150 - 4 - 40 },
    };
    auto* edit = new UIEditCtrl_Custom;
    edit->Create(150, 18);
    m_form.AddChild(edit);
    edit->SetText("abcde");
    edit->SetXOffset(1);
    edit->SetYOffset(5);
    for (const SCase& c : cases) {
        edit->SetAlignment(c.alignment);
        edit->SetFontFlag(c.fontFlag);
        FakeTextBackend::Log().clear();
        edit->OnDraw();
        ASSERT_EQ(FakeTextBackend::Log().size(), 1u);
        EXPECT_EQ(FakeTextBackend::Log()[0].x, c.x) << c.alignment;
        EXPECT_EQ(FakeTextBackend::Log()[0].y, 2 + 5);
        EXPECT_EQ(FakeTextBackend::Log()[0].bold, c.fontFlag != 0);
    }

    // Focused, the text stays at its aligned start however long it is, and the second
    // colour doubles it one pixel to the left.
    edit->SetTextColor(0, 0, 0, 0x0000FF);
    edit->SetFontFlag(0);
    m_host.SetFocusEdit(edit);
    m_language->InsertText(std::string(40, 'x'));
    FakeTextBackend::Log().clear();
    edit->OnDraw();
    ASSERT_GE(FakeTextBackend::Log().size(), 2u);
    EXPECT_EQ(FakeTextBackend::Log()[0].x, 150 - 4 - 40 * 6);
    EXPECT_EQ(FakeTextBackend::Log()[1].x, 150 - 4 - 40 * 6 - 1);
}

TEST_F(CurrencyEditTest, CustomClampHandsTheCutTextToTheLanguageObject)
{
    auto* edit = new UIEditCtrl_Custom;
    edit->Create(150, 18);
    edit->SetMaxLength(3);
    m_form.AddChild(edit);
    m_host.SetFocusEdit(edit);
    m_language->InsertText("ab\xB0\xA1"); // the double-byte character straddles the limit
    EXPECT_EQ(edit->GetText(), "ab ");
    EXPECT_EQ(m_language->GetInputText(), "ab");

    // A control that is not the focus edit leaves the language object's text alone.
    m_host.SetFocusEdit(nullptr);
    m_language->ClearInput();
    m_language->InsertText("typed elsewhere");
    edit->SetText("abcdef");
    EXPECT_EQ(edit->GetText(), "abc");
    EXPECT_EQ(m_language->GetInputText(), "typed elsewhere");
}
