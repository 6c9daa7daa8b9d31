// The lists: scroll bars, list boxes, chat logs, the tag list, the tab strip of text tabs, the
// table grid, the tree and the scrolling container, each with rows as the windows fill them: a
// selected row, a long row, a full list with its scroll bar.
#include "gallerycontrolscenes.h"

#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/tablebox.h"
#include "ui/lists/treenode.h"
#include "ui/lists/uichathisbox2.h"
#include "ui/lists/uichathisbox3.h"
#include "ui/lists/uilistbox.h"
#include "ui/lists/uilistboxex.h"
#include "ui/lists/uilistboxid.h"
#include "ui/lists/uilistboxnavi.h"
#include "ui/lists/uilistboxtitle.h"
#include "ui/lists/uimemberlistbox.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/lists/uiscrollbar2.h"
#include "ui/lists/uiscrollbar3.h"
#include "ui/lists/uiscrollbar4.h"
#include "ui/lists/uiscrollbar_custom.h"
#include "ui/lists/uiscrollbar_navi.h"
#include "ui/lists/uiserverlistbox.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/lists/uitablebox.h"
#include "ui/lists/uitaglistbox.h"
#include "ui/lists/uitreeview.h"
#include "ui/text/uichathisbox.h"
#include "ui/window/uiscrollwnd.h"

#include <span>
#include <string>

namespace {

constexpr int kListX = CGalleryControlHost::kMargin;
constexpr int kListY = CGalleryControlHost::kMargin;
constexpr int kScrollMsg = 7;
constexpr int kSelectRowMsg = 40;
// A chat log's window behind it: the chat window's translucent dark grey, as it looks over
// the game view.
constexpr std::uint32_t kChatBackdrop = 0xFF3C3C3C;

// The rows of a list a player meets: a few names, one far wider than the list.
constexpr const char* kRows[] = { "Prontera", "Geffen", "Payon", "Morroc",
    "Alberta, the harbour town where the ships of every kingdom put in", "Izlude", "Aldebaran" };
// A list with more rows than it shows.
constexpr int kFullRows = 24;

std::string FullRow(int n)
{
    return "Row " + std::to_string(n + 1) + " of the long list";
}

void AddScrollBars(std::vector<SGalleryScene>& scenes)
{
    // The standard bar of the list boxes, and its horizontal form of the settings' volume bars.
    const auto standard = [](int orientation, int position) {
        return [orientation, position](UIWindow& host) -> UIWindow* {
            auto* bar = new UIScrollBar;
            bar->Setup(kListX, kListY, orientation, 160);
            bar->SetRange(20, 6, 26);
            bar->SetPos(position);
            host.AddChild(bar);
            return bar;
        };
    };
    AddHostedControl(scenes, "top", standard(UIScrollBar::kVertical, 0));
    AddHostedControl(scenes, "middle", standard(UIScrollBar::kVertical, 10));
    AddHostedControl(scenes, "horizontal", standard(UIScrollBar::kHorizontal, 10));
    AddHostedControl(scenes, "without-range", [](UIWindow& host) -> UIWindow* {
        auto* bar = new UIScrollBar;
        bar->Setup(kListX, kListY, UIScrollBar::kVertical, 160);
        host.AddChild(bar);
        return bar;
    });
    // The bars of the chat logs, the dialogs and the small sliders, each in its own sizes.
    const auto other = [](UIScrollBar* (*make)(), int orientation, int length) {
        return [=](UIWindow& host) -> UIWindow* {
            UIScrollBar* bar = make();
            bar->Setup(kListX, kListY, orientation, length);
            bar->SetRange(20, 6, 26);
            bar->SetPos(8);
            host.AddChild(bar);
            return bar;
        };
    };
    AddHostedControl(scenes, "middle", other([]() -> UIScrollBar* { return new UIScrollBar2; }, 1, 160));
    AddHostedControl(scenes, "middle", other([]() -> UIScrollBar* { return new UIScrollBar3; }, 1, 160));
    AddHostedControl(scenes, "middle", other([]() -> UIScrollBar* { return new UIScrollBar4; }, 0, 100));
    // The cash shop cart's bar from the pictures it names, and the navigation list's.
    AddHostedControl(scenes, "middle", [](UIWindow& host) -> UIWindow* {
        auto* bar = new UIScrollBar_Custom;
        bar->SetupSized(kListX, kListY, 160, UIScrollBar::kVertical, 7, 7);
        const std::string folder = "유저인터페이스\\cashshop\\";
        bar->SetArrowBitmaps(folder + "shop_scroll_up.bmp", folder + "shop_scroll_down.bmp");
        bar->SetThumbBitmaps(folder + "shop_bar_up.bmp", folder + "shop_bar_mid.bmp", folder + "shop_bar_down.bmp");
        bar->SetRange(20, 6, 26);
        bar->SetPos(8);
        host.AddChild(bar);
        return bar;
    });
    AddHostedControl(scenes, "middle", [](UIWindow& host) -> UIWindow* {
        auto* bar = new UIScrollBar_Navi;
        bar->Setup(kListX, kListY, UIScrollBar::kVertical, 160);
        bar->SetRange(20, 6, 26);
        bar->SetPos(8);
        host.AddChild(bar);
        return bar;
    });
}

// A list box made as the windows make theirs: at its place, in the window's grey.
template <class List> List* MakeList(UIWindow& host, int width, int height, List* list = new List)
{
    list->Create(kListX, kListY, width, height, 0);
    list->SetBackgroundColor(240, 240, 240);
    host.AddChild(list);
    return list;
}

// The list's states: its rows with the third selected, and a full list scrolled down a little.
template <class List>
void AddListStates(std::vector<SGalleryScene>& scenes, void (*add)(List& list, int row, const std::string& text))
{
    AddHostedControl(scenes, "selected", [add](UIWindow& host) -> UIWindow* {
        List* list = MakeList<List>(host, 180, 120);
        for (int row = 0; row < int(std::size(kRows)); ++row) {
            add(*list, row, kRows[row]);
        }
        list->SendMsg(&host, kSelectRowMsg, 2, 0, 0, 0);
        return list;
    });
    AddHostedControl(scenes, "full", [add](UIWindow& host) -> UIWindow* {
        List* list = MakeList<List>(host, 180, 120);
        for (int row = 0; row < kFullRows; ++row) {
            add(*list, row, FullRow(row));
        }
        list->SendMsg(&host, kScrollMsg, 3, 0, 0, 0);
        list->SendMsg(&host, kSelectRowMsg, 5, 0, 0, 0);
        return list;
    });
}

void AddListBoxes(std::vector<SGalleryScene>& scenes)
{
    AddListStates<UIListBox>(scenes, [](UIListBox& list, int, const std::string& text) { list.AddItem(text); });
    AddHostedControl(scenes, "empty", [](UIWindow& host) { return MakeList<UIListBox>(host, 180, 120); });
    AddListStates<UIListBoxEx>(scenes, [](UIListBoxEx& list, int row, const std::string& text) {
        list.AddItem(text, row % 3 == 0 ? 0x0000C0 : row % 3 == 1 ? 0x008000 : 0);
    });
    AddListStates<UIListBoxID>(
        scenes, [](UIListBoxID& list, int row, const std::string& text) { list.AddItem(text, 100 + row); });
    // The second costume list: its later rows dimmed.
    AddListStates<UIListBoxNavi>(scenes, [](UIListBoxNavi& list, int row, const std::string& text) {
        list.AddItem(text);
        if (row == 0) {
            list.SetIndexOffset(0);
        }
        list.SetItemState(row, row >= 4 ? 1 : 0);
    });
    // The equipment window's titles, the newly gained ones marked.
    AddListStates<UIListBoxTitle>(scenes, [](UIListBoxTitle& list, int row, const std::string& text) {
        list.AddItem(text, 1000 + row);
        if (row % 3 == 1) {
            g_clientState.AddNewTitleId(1000 + row);
        }
    });
    AddListStates<UIServerListBox>(scenes, [](UIServerListBox& list, int, const std::string& text) {
        list.AddItem(text);
        list.Tooltips().push_back("^0000FFOpen^000000 to every player");
    });
}

void AddChatLogs(std::vector<SGalleryScene>& scenes)
{
    // Lines as the chat windows take them: the own line, a party line, a long line that wraps,
    // and a full log.
    struct SLine {
        const char* text;
        std::uint32_t color;
    };
    static constexpr SLine kLines[]
        = { { "Sample Hero : Good morning!", 0xFFFFFF }, { "(Party) Walker : Let us meet at the fountain.", 0xC8C8FF },
              { "Sample Hero : This line is far too long for one row of the chat log, so it wraps onto the next row "
                "and then onto another",
                  0xFFFFFF },
              { "You got 12 experience points.", 0x00FFFF } };
    // The chat room's and the whisper window's lines on their light backgrounds.
    static constexpr SLine kRoomLines[]
        = { { "Sample Hero : Good morning!", 0x000000 }, { "Walker : Let us meet at the fountain.", 0x808000 },
              { "Sample Hero : This line is far too long for one row of the chat log, so it wraps onto the next row "
                "and then onto another",
                  0x000000 },
              { "Merchant has entered the room.", 0x0000C0 } };
    const auto fill = [](UIChatHisBox& box, bool dark, bool full) {
        const std::span<const SLine> lines = dark ? std::span<const SLine>(kLines) : std::span<const SLine>(kRoomLines);
        const int count = full ? 30 : int(lines.size());
        for (int i = 0; i < count; ++i) {
            const SLine& line = lines[std::size_t(i) % lines.size()];
            box.AddTextLine(line.text, line.color, "");
        }
    };
    const auto makeLog = [fill](UIChatHisBox* (*make)(), bool dark, bool full) {
        return [=](CGalleryControlHost& host) -> UIWindow* {
            if (dark) {
                host.SetFill(kChatBackdrop);
            }
            UIChatHisBox* box = make();
            box->Create(kListX, kListY, 300, 100, dark ? 1 : 0);
            host.AddChild(box);
            fill(*box, dark, full);
            return box;
        };
    };
    const auto chat = []() -> UIChatHisBox* { return new UIChatHisBox; };
    const auto whisper = []() -> UIChatHisBox* { return new UIChatHisBox2; };
    const auto thin = []() -> UIChatHisBox* { return new UIChatHisBox3; };
    AddHostedControl(scenes, "lines", makeLog(chat, true, false));
    AddHostedControl(scenes, "full", makeLog(chat, true, true));
    AddHostedControl(scenes, "lines", makeLog(whisper, false, false));
    AddHostedControl(scenes, "full", makeLog(whisper, false, true));
    AddHostedControl(scenes, "lines", makeLog(thin, false, false));
    AddHostedControl(scenes, "full", makeLog(thin, false, true));
    // The chat room's members, the owner first in his colour, one selected.
    AddHostedControl(scenes, "selected", [](UIWindow& host) -> UIWindow* {
        auto* list = new UIMemberListBox;
        list->Create(kListX, kListY, 100, 100, 0);
        host.AddChild(list);
        list->AddTextLine("Sample Hero", 0x808000, "");
        for (const char* name : { "Walker", "A member whose name is too long", "Merchant" }) {
            list->AddTextLine(name, 0, "");
        }
        list->SendMsg(&host, kSelectRowMsg, 1, 0, 0, 0);
        return list;
    });
    // A text with a navigation tag and an item tag, each under its caption.
    AddHostedControl(scenes, "tags", [](UIWindow& host) -> UIWindow* {
        auto* list = MakeList<UITagListBox>(host, 220, 100);
        const std::string text = "Find the <NAVI>Kafra Employee<INFO>prontera,150,180</INFO></NAVI> by the gate and "
                                 "bring her a <ITEM>Red Potion<INFO>501,0</INFO></ITEM>.";
        list->SendMsg(&host, UITagListBox::kAddTextMsg, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
        return list;
    });
}

void AddTabControls(std::vector<SGalleryScene>& scenes)
{
    // The hot key window's strip of equal tabs, the chat window's editable tabs and the guild
    // storage log's tabs, each with a tab selected; a tab of a long name.
    AddHostedControl(scenes, "selected", [](UIWindow& host) -> UIWindow* {
        auto* tabs = PutOnHost(host, new UITabControl);
        tabs->Setup(UITabControl::kTop, 17, 20, true, true, false, 0, 0, 0, 0, 0, 0);
        for (const int msg : { 1491, 3595, 1492, 1493 }) {
            tabs->AddTab(GetMsgString(msg));
        }
        tabs->SelectTab(1);
        return tabs;
    });
    AddHostedControl(scenes, "chat", [](CGalleryControlHost& host) -> UIWindow* {
        host.SetFill(kChatBackdrop);
        auto* tabs = PutOnHost(host, new UITabControl);
        tabs->Setup(UITabControl::kTop, 16, 10, true, true, true, 0, 0, 0x00FFFFFF, 0x008E8E8E, 0x00FFFFFF, 0x00FFFFFF);
        for (const char* caption : { "All", "Party", "Guild" }) {
            tabs->AddTab(caption);
        }
        tabs->SelectTab(0);
        return tabs;
    });
    const auto sides = [](int orientation) {
        return [orientation](UIWindow& host) -> UIWindow* {
            auto* tabs = PutOnHost(host, new UITabControl);
            tabs->Setup(orientation, 20, 50, false, false, false, 0, 0, 0, 0, 0, 0);
            for (const int msg : { 2544, 2545, 2546 }) {
                tabs->AddTab(GetMsgString(msg));
            }
            // A long caption along the strip; upright, the captions stand letter under letter.
            if (orientation == UITabControl::kTop || orientation == UITabControl::kBottom) {
                tabs->AddTab("A tab of a far longer name");
            }
            tabs->SelectTab(2);
            return tabs;
        };
    };
    AddHostedControl(scenes, "top", sides(UITabControl::kTop));
    AddHostedControl(scenes, "left", sides(UITabControl::kLeft));
    AddHostedControl(scenes, "right", sides(UITabControl::kRight));
    AddHostedControl(scenes, "bottom", sides(UITabControl::kBottom));
}

void AddGridsAndTrees(std::vector<SGalleryScene>& scenes)
{
    // A grid of cells, a few in colours of their own.
    AddHostedControl(scenes, "grid", [](UIWindow& host) -> UIWindow* {
        auto* table = MakeOnHost<UITableBox>(host, 160, 80);
        table->MakeTableBoxGrid(4, 3);
        const std::uint32_t colours[] = { 0x00C0C0FF, 0x00C0FFC0, 0x00FFC0C0 };
        for (std::size_t i = 0; i < table->Children().size(); i += 5) {
            if (auto* cell = dynamic_cast<TableBox*>(table->Children()[i])) {
                cell->SetFillColor(colours[(i / 5) % std::size(colours)]);
            }
        }
        return table;
    });
    AddHostedControl(scenes, "normal", [](UIWindow& host) -> UIWindow* {
        auto* cell = MakeOnHost<TableBox>(host, 40, 20);
        cell->SetFillColor(0x00C0FFC0);
        return cell;
    });
    // A tree of an open and a closed group with a long caption and an icon, a node selected;
    // and one with more rows than it shows.
    const auto tree = [](bool full) {
        return [full](UIWindow& host) -> UIWindow* {
            auto* view = new UITreeView;
            view->CreateWithRoot(180, 120);
            PutOnHost(host, view);
            const auto add = [view](STreeNode* parent, std::intptr_t key, std::string text, int state) {
                auto* node = new STreeNode;
                node->m_key = key;
                node->m_text = std::move(text);
                node->m_state = state;
                node->m_parent = parent;
                return view->AddNode(node, false);
            };
            STreeNode* open = add(nullptr, 1, "Main quests", 1);
            add(open, 11, "The lost letter", 0);
            STreeNode* chosen = add(open, 12, "A quest with a name far too long for its row", 0);
            STreeNode* icon = add(open, 13, "Bring the herbs", 0);
            icon->m_icons.push_back("유저인터페이스\\basic_interface\\grp_online.bmp");
            icon->m_iconIndex = 0;
            STreeNode* closed = add(nullptr, 2, "Side quests", 0);
            add(closed, 21, "Hidden below", 0);
            if (full) {
                STreeNode* more = add(nullptr, 3, "Daily quests", 1);
                for (int i = 0; i < 8; ++i) {
                    add(more, 31 + i, "Daily task " + std::to_string(i + 1), 0);
                }
            }
            view->SendMsg(&host, 107, reinterpret_cast<std::intptr_t>(chosen), 0, 0, 0);
            return view;
        };
    };
    AddHostedControlSettled(scenes, "open-and-closed", 2, tree(false));
    AddHostedControlSettled(scenes, "full", 2, tree(true));
    // A scrolling container of labels, larger than its view both ways.
    AddHostedControl(scenes, "scrolled", [](UIWindow& host) -> UIWindow* {
        auto* view = PutOnHost(host, new UIScrollWnd(200, 120));
        for (int i = 0; i < 10; ++i) {
            auto* label = new UIStaticText;
            label->Create(260, 16);
            label->Move(4, 4 + 18 * i);
            label->SetText("Content row " + std::to_string(i + 1) + " of a view wider than its window", 0);
            view->AddScrollChild(label);
        }
        view->UpdateScrollBars();
        view->SendMsg(&host, 7, 20, 0, 0, 0);
        return view;
    });
}

} // namespace

void AddListControlScenes(std::vector<SGalleryScene>& scenes)
{
    AddScrollBars(scenes);
    AddListBoxes(scenes);
    AddChatLogs(scenes);
    AddTabControls(scenes);
    AddGridsAndTrees(scenes);
}
