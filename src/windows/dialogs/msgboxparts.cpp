/*
 * Lends small system boxes the look of a message box by passing UIMessageBox's own viewer and text
 * helpers through, and builds their choice buttons from a table the caller supplies.
 */
#include "windows/dialogs/msgboxparts.h"

#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/uimessagebox.h"
#include "ui/text/uitextviewer.h"
#include "windows/windowsupport.h"

#include <string>

namespace {

constexpr int kLineWidth = 38;

} // namespace

UITextViewer* AddMsgBoxViewer(UIWindow& box, int width, int height)
{
    // Leaves 10 pixels at either side: a box of 280 x 120 gets a viewer of 260 x 65.
    return UIMessageBox::MakeViewer(box, 10, 22, width - 20, height - 55);
}

void ShowMsgBoxText(UITextViewer& viewer, std::string_view text)
{
    UIMessageBox::ShowText(viewer, text, kLineWidth);
}

void DrawMsgBoxBackground(UIWindow& box)
{
    box.DrawBitmap(0, 0, GetUIBitmap("유저인터페이스\\win_msgbox.bmp"), false);
}

void AddMsgBoxChoices(UIWindow& box, std::span<const SMsgBoxChoice> choices)
{
    for (const SMsgBoxChoice& choice : choices) {
        std::array<std::string, 3> names;
        for (std::size_t i = 0; i < names.size(); ++i) {
            names[i] = std::string("유저인터페이스\\") + choice.stems[i] + ".bmp";
        }
        AddStateButton<UIBitmapButton>(box, choice.id, choice.x, choice.y, names);
    }
}
