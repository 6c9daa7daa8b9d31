/*
 * Shares the cash shop's bitmap paths, captioned buttons, drag ending and web page opening. An
 * address passes the web check first and then goes to a replaceable opener, whose result is
 * returned.
 */
#include "windows/character/cashshopwndsupport.h"

#include "appmode/modemsg.h"
#include "platform/shell.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <cstdio>
#include <set>

namespace {

CashShopUrlOpener g_cashShopUrlOpener = &plat::OpenUrl;

} // namespace

std::string CashShopPath(std::string_view name)
{
    std::string path = "유저인터페이스\\cashshop\\";
    path += name;
    return path;
}

UIBmpTextButton* AddCashShopTextButton(
    UIWindow& parent, int id, int x, int y, std::string_view stem, std::string_view caption)
{
    std::string normal(stem);
    normal += "_normal.bmp";
    std::string press(stem);
    press += "_press.bmp";
    // The pressed bitmap is passed twice because it serves two of the three states.
    auto* button = AddStateButton<UIBmpTextButton>(
        parent, id, x, y, { CashShopPath(normal), CashShopPath(press), CashShopPath(press) });
    button->SetText(caption);
    return button;
}

void EndCashShopDrag()
{
    GetUIHost().SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
}

bool OpenCashShopAddress(std::string_view address)
{
    if (!plat::IsWebUrl(address)) {
        static std::set<std::string, std::less<>> refused;
        // The insertion succeeds only for an address not seen before, which limits the log to one
        // line for each.
        if (refused.insert(std::string(address)).second) {
            std::fprintf(
                stderr, "cash shop: not a web address, not opened: %.*s\n", int(address.size()), address.data());
        }
        return false;
    }
    return g_cashShopUrlOpener && g_cashShopUrlOpener(address);
}

void SetCashShopUrlOpener(CashShopUrlOpener opener)
{
    // Null restores the default opener, so a test can undo its replacement.
    g_cashShopUrlOpener = opener ? opener : &plat::OpenUrl;
}
