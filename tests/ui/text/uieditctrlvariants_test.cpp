// The edit-control variants: the form field's Enter step, the search field's emptying focus
// and hint, the bitmap field, and the field that reports its id as a command.
#include "appbase/language.h"
#include "ui/controls/uibutton.h"
#include "ui/text/uibitmapeditctrl.h"
#include "ui/text/uieditctrl2.h"
#include "ui/text/uieditctrl4.h"
#include "ui/text/uieditctrlvarid.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Focus as the window manager moves it: the old focus loses it, then the new one gains it.
class EditVariantTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture owns the language object and only lends it to the global g_Language, so
        // TearDown clears the global before the unique_ptr member is destroyed.
        m_language = CreateLanguage(SLanguageConfig {});
        g_Language = m_language.get();
        m_form.Create(200, 100);
    }
    void TearDown() override
    {
        // The pointer is assigned directly instead of through SetFocusEdit, so no field runs its
        // focus-loss step while the fixture is being taken down.
        m_host.focus = nullptr;
        g_Language = nullptr;
    }
    template <class T>
    T* Add()
    {
        auto* child = new T;
        child->Create(80, 18);
        m_form.AddChild(child);
        return child;
    }
    std::vector<std::string> DrawnTexts(UIEditCtrl& edit)
    {
        // The log is emptied first, so the texts come from this one draw. It is left filled
        // afterwards, which lets a test read Log()[0] for the colour or position of the same draw.
        FakeTextBackend::Log().clear();
        edit.OnDraw();
        std::vector<std::string> texts;
        for (const STextCall& call : FakeTextBackend::Log()) {
            texts.push_back(call.text);
        }
        return texts;
    }

    FakeTextScope m_fakeText;
    FocusEditHost m_host;
    std::unique_ptr<CLanguage> m_language;
    // Declared last and therefore destroyed first, while the host and the fake text backend still
    // exist.
    MsgRecorderWindow m_form;
};

TEST_F(EditVariantTest, EnterInAFormFieldStepsTheFocusAndTellsTheParent)
{
    auto* first = Add<UIEditCtrl2>();
    auto* middle = Add<UIEditCtrl2>();
    Add<UIButton>();
    auto* last = Add<UIEditCtrl2>();
    last->SetText("kept");

    // Enter arrives as message 0. From the last child the step wraps round to the first one and
    // leaves the field's own text alone.
    m_host.SetFocusEdit(last);
    last->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(m_host.focus, first);
    EXPECT_EQ(last->GetText(), "kept");

    m_host.SetFocusEdit(middle);
    // The sibling after middle is a button, and the focus is expected to stay on middle instead of
    // skipping ahead to last.
    middle->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(m_host.focus, middle);

    first->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(m_host.focus, middle);
    // Three Enters give three messages, so the parent is told even when the focus did not move, as
    // with middle.
    ASSERT_EQ(m_form.messages.size(), 3u);
    EXPECT_EQ(m_form.messages[0], (SControlMsg { last, 0, 0, 0, 0 }));
    EXPECT_EQ(m_form.messages[2], (SControlMsg { first, 0, 0, 0, 0 }));
}

TEST_F(EditVariantTest, LastFormFieldWithoutEditableSiblingsClearsTheFocus)
{
    auto* only = Add<UIEditCtrl2>();
    // With its single field disabled, the form offers no editable target, not even the sender
    // itself, so the step ends with a null focus.
    only->SetDisabled(true);
    m_host.focus = only;
    only->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(m_host.focus, nullptr);
}

TEST_F(EditVariantTest, SearchFieldEmptiesOnFocusAndShowsItsHintOnlyWhenEnabledWithOne)
{
    auto* search = Add<UIEditCtrl4>();
    search->SetHintText("search");
    search->SetHintColor(0xB1B1B1);
    search->SetText("old");

    struct SHintCase {
        int enabled;
        std::string text;
        std::string drawn;
        std::uint32_t color;
    };
    // Only the value 1 turns the hint on: 2 with an empty text draws an empty string in colour 0.
    // While the hint is on, typed text is drawn in the hint colour too, as the "word" row shows.
    // An empty text still makes one draw call, so Log()[0] exists in each case.
    const SHintCase cases[] = {
        { 1, "", "search", 0xB1B1B1 },
        { 1, "word", "word", 0xB1B1B1 },
        { 2, "", "", 0 },
        { 0, "word", "word", 0 },
    };
    for (const SHintCase& c : cases) {
        SCOPED_TRACE(c.enabled);
        search->SetHintEnabled(c.enabled);
        search->SetText(c.text);
        ASSERT_EQ(DrawnTexts(*search), std::vector<std::string> { c.drawn });
        EXPECT_EQ(FakeTextBackend::Log()[0].color, c.color);
    }

    search->SetText("old");
    m_host.SetFocusEdit(search);
    EXPECT_EQ(m_language->GetInputText(), "");
    EXPECT_EQ(search->GetText(), "");
}

TEST_F(EditVariantTest, IdFieldReportsEnterAndFocusLossAsItsCommand)
{
    auto* field = Add<UIEditCtrlVarId>();
    field->SetId(77);
    m_host.SetFocusEdit(field);
    // Typing goes into the language object's input, not into the field. The field's own text is
    // checked after the focus loss, and Enter must leave the input as it was.
    m_language->InsertText("12");
    field->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(m_language->GetInputText(), "12");
    m_host.SetFocusEdit(nullptr);
    EXPECT_EQ(field->GetText(), "12");
    const SControlMsg command { field, 6, 77, 0, 0 };
    EXPECT_EQ(m_form.messages, (std::vector<SControlMsg> { command, command }));

    // The wheel is handed on to the parent as mouse message 105 with the delta unchanged and a
    // null sender.
    field->OnWheel(-120);
    EXPECT_EQ(m_form.mouse, (std::vector<SControlMsg> { { nullptr, 105, -120, 0 } }));
}

TEST_F(EditVariantTest, BitmapFieldTakesItsSizeAndDrawsOverTheBitmap)
{
    UIBitmapFiles files;
    files.Write("field.bmp", 40, 16, 0x0000FF);
    auto* field = new UIBitmapEditCtrl;
    // SetBitmap has to come before Create here, because the 40 by 16 passed to Create is read back
    // from the field.
    field->SetBitmap("유저인터페이스\\field.bmp");
    EXPECT_EQ(field->GetWidth(), 40);
    EXPECT_EQ(field->GetHeight(), 16);
    field->Create(field->GetWidth(), field->GetHeight());
    m_form.AddChild(field);
    field->SetText("x");
    EXPECT_EQ(DrawnTexts(*field), std::vector<std::string> { "x" });
    EXPECT_EQ(FakeTextBackend::Log()[0].y, 3);
    // Opposite corners share one colour, so the bitmap covers the whole field. The mask drops the
    // top byte, leaving the three colour bytes to compare.
    EXPECT_EQ(field->Surface()->At(39, 15) & 0xFFFFFF, field->Surface()->At(0, 0) & 0xFFFFFF);
    EXPECT_NE(field->Surface()->At(0, 0) & 0xFFFFFF, 0xFFFFFFu);

    UIBitmapEditCtrl missing;
    // A bitmap that cannot be found leaves the width at 0.
    missing.SetBitmap("유저인터페이스\\none.bmp");
    EXPECT_EQ(missing.GetWidth(), 0);
}

} // namespace
