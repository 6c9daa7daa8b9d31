/*
 * Keeps three things in step: the names in the edit's text, the records with their buttons, and
 * the tagged text. An insertion checks the room, writes the name into the edit and then adds a
 * record. RebuildText later walks the records from left to right, drops a broken one, places the
 * buttons and swaps names for link bodies. It works on m_visibleText and m_hostWidth, so
 * SetTagString must have supplied the current text beforehand, and the record order must follow
 * the order of the names in that text.
 */
#include "ui/text/uiitemtagctrl.h"

#include "appbase/language.h"
#include "gamedata/iteminfo.h"
#include "ui/manager/windowids.h"
#include "ui/text/itemlink.h"
#include "ui/text/itemlinktarget.h"
#include "ui/text/itemtagedit.h"
#include "ui/text/tagmgr.h"
#include "ui/text/uiitemtagbutton.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/window/uitags.h"

#include <algorithm>

namespace {

bool ShowsVisiblePart(int windowId)
{
    return windowId == 473 || windowId == 475 || windowId == 476 || windowId == 477;
}

int InputCaret()
{
    int anchor = 0;
    int cursor = 0;
    if (g_Language) {
        // Without a language object both values stay 0, so the caret counts as standing at the
        // start.
        g_Language->GetSelection(anchor, cursor);
    }
    return cursor;
}

} // namespace

UIItemTagCtrl::~UIItemTagCtrl()
{
    RemoveAllTags();
}

std::string UIItemTagCtrl::EncodeBase62(std::int32_t number)
{
    return CTagMgr::EncodeBase62(number);
}

std::int32_t UIItemTagCtrl::DecodeBase62(std::string_view text)
{
    return CTagMgr::DecodeBase62(text);
}

UIWindow* UIItemTagCtrl::HostWindow() const
{
    return GetUIHost().GetFocusEdit();
}

IItemTagEdit* UIItemTagCtrl::HostEdit() const
{
    return dynamic_cast<IItemTagEdit*>(HostWindow());
}

void UIItemTagCtrl::PutHostText(std::string_view text)
{
    if (IItemTagEdit* edit = HostEdit()) {
        edit->SetTagEditText(text);
    }
}

bool UIItemTagCtrl::CanInsertTag(std::string_view, int)
{
    return true;
}

bool UIItemTagCtrl::FitsHost(std::string_view name, int hostWidth)
{
    if (m_records.size() >= std::size_t(kMaxTags)) {
        return false;
    }
    // The width is stored before BracketedName runs below, because the cut of the name depends on
    // it.
    m_hostWidth = hostWidth;
    const IItemTagEdit* edit = HostEdit();
    if (!edit) {
        return false;
    }
    m_visibleText = edit->GetTagEditText();
    // A negative limit is raised to 0 before the cast; as an unsigned number it would become huge
    // and let every text fit.
    return m_visibleText.size() + BracketedName(name).size() <= std::size_t(std::max(edit->GetMaxTextLength(), 0));
}

void UIItemTagCtrl::AttachTagButton(UIItemTagButton* button)
{
    if (UIWindow* host = HostWindow()) {
        host->AddChild(button);
    } else {
        UIWindow::Destroy(button);
    }
}

void UIItemTagCtrl::DetachTagButton(UIItemTagButton* button)
{
    if (UIWindow* parent = button->GetParent()) {
        parent->RemoveChild(button, true);
    } else {
        UIWindow::Destroy(button);
    }
}

void UIItemTagCtrl::PlaceTagButton(UIItemTagButton*, std::string_view, int)
{
}

std::string UIItemTagCtrl::CutName(std::string_view name)
{
    // Records hold the full name and the cut is computed again at each use. If m_hostWidth
    // changes, the cut can change too, and names already in the text may no longer match their
    // records.
    return ShortenTextToWidth(name, m_hostWidth / 2, 0, kNameFontSize, false);
}

std::string UIItemTagCtrl::BracketedName(std::string_view name)
{
    return "<" + CutName(name) + ">";
}

void UIItemTagCtrl::SetTagString(std::string_view hostText, int hostWidth)
{
    m_visibleText = hostText;
    m_hostWidth = hostWidth;
}

std::string UIItemTagCtrl::MakeTagText(std::string_view fullName)
{
    m_visibleText += BracketedName(fullName);
    return m_visibleText;
}

bool UIItemTagCtrl::InsertLink(
    const SItemInfo& item, std::uint32_t captionColor, std::string_view hostText, int hostWidth)
{
    const std::string name = item.GetFullName();
    // The link body is tried here although InsertItemTag writes it again: by then the name is
    // already in the edit, too late to refuse the item.
    if (!CanInsertTag(name, hostWidth) || !WriteItemLinkBody(ItemLinkFieldsFromItem(item))) {
        return false;
    }
    SetTagString(hostText, hostWidth);
    PutHostText(MakeTagText(name));
    return InsertItemTag(item, captionColor);
}

bool UIItemTagCtrl::InsertItemTag(const SItemInfo& item, std::uint32_t captionColor)
{
    // Written before the button is created, so a failure leaves nothing to release.
    std::optional<std::string> body = WriteItemLinkBody(ItemLinkFieldsFromItem(item));
    if (!body) {
        return false;
    }
    const std::string fullName = item.GetFullName();
    auto* button = new UIItemTagButton;
    button->SetText(BracketedName(fullName), captionColor, 0, kNameFontSize, false, false);
    button->SetToolTip(("<" + fullName + ">").c_str());
    button->SetId(UIItemTagButton::kWindowId);
    button->Move(0, 0);
    button->SetItem(item);
    AttachTagButton(button);
    m_records.push_back({ button, EncodeBase62(item.ItemIdNumber()), fullName, std::move(*body), 0 });
    return true;
}

void UIItemTagCtrl::RemoveAllTags()
{
    for (ItemTagRecord& record : m_records) {
        DetachTagButton(record.button);
    }
    m_records.clear();
}

bool UIItemTagCtrl::CaretRulesApply()
{
    UIHost& host = GetUIHost();
    auto* mail = dynamic_cast<IItemLinkTarget*>(host.GetWindow(kMailComposeWnd));
    if (!mail) {
        // The cast also fails for a window of another kind, so the rules apply only if no window
        // has that id at all.
        return host.GetWindow(kMailComposeWnd) == nullptr;
    }
    const UIWindow* edit = mail->GetItemTagEdit();
    return edit && host.GetFocusEdit() == edit;
}

void UIItemTagCtrl::KeepCaretOutOfTag(int tagStart, int nameLength)
{
    if (!g_Language || !CaretRulesApply()) {
        return;
    }
    const int caret = InputCaret();
    const int end = tagStart + nameLength + 2;
    // Both edges are allowed. With tagStart 5 and nameLength 8, end is 15, and carets 5 and 15
    // stay where they are.
    if (caret <= tagStart || caret >= end) {
        return;
    }
    // In the same example carets 6 to 9 go to 15 and carets 10 to 14 go to 5. A single step right
    // from 5 or left from 15 therefore crosses the whole name.
    const int moved = caret < tagStart + nameLength / 2 + 1 ? end : tagStart;
    g_Language->SetSelection(moved, moved);
}

int UIItemTagCtrl::CutToVisibleText(std::string& text)
{
    const UIWindow* focus = GetUIHost().GetFocusEdit();
    if (!focus || !ShowsVisiblePart(focus->GetId())) {
        return 0;
    }
    const auto* edit = dynamic_cast<const IItemTagEdit*>(focus);
    const int first = edit ? std::max(edit->GetFirstVisibleChar(), 0) : 0;
    if (text.size() >= std::size_t(first)) {
        text.erase(0, std::size_t(first));
    }
    return first;
}

void UIItemTagCtrl::ReorderTags()
{
    // Records move here in the order in which their names appear in the text; whatever stays
    // behind in m_records has lost its name.
    std::list<ItemTagRecord> ordered;
    const std::string& text = m_visibleText;
    std::size_t scan = 0;
    while (scan < text.size()) {
        const std::size_t open = text.find('<', scan);
        if (open == std::string::npos) {
            break;
        }
        const std::size_t close = text.find('>', open);
        if (close == std::string::npos) {
            scan = open + 1;
            continue;
        }
        const std::string_view candidate = std::string_view(text).substr(open, close + 1 - open);
        scan = text.find('>', scan) + 1;
        const auto match = std::find_if(m_records.begin(), m_records.end(), [&](const ItemTagRecord& record) {
            // The span need only contain the name, so a stray bracket in front does no harm:
            // "<a<Sword>" still finds the record of "Sword".
            return candidate.find(CutName(record.name)) != std::string_view::npos;
        });
        if (match != m_records.end()) {
            match->order = int(ordered.size());
            // Splicing relinks the list node, so the record and its button pointer move without a
            // copy.
            ordered.splice(ordered.end(), m_records, match);
        }
    }
    // Only unmatched records are left here. Their buttons must be deleted before the assignment
    // below discards the pointers.
    RemoveAllTags();
    m_records = std::move(ordered);
}

void UIItemTagCtrl::RemoveBrokenTag(std::list<ItemTagRecord>::iterator record, std::size_t at, std::size_t length)
{
    m_visibleText.erase(at, length);
    if (g_Language) {
        // The input is emptied first so that the shortened text replaces the old one instead of
        // being added to it.
        g_Language->ClearInput();
        g_Language->InsertText(m_visibleText);
    }
    DetachTagButton(record->button);
    m_records.erase(record);
}

bool UIItemTagCtrl::CheckTag(std::list<ItemTagRecord>::iterator record)
{
    const std::string cut = CutName(record->name);
    // The record stands over the n-th whole occurrence of its name, n counted among the records
    // of the same name before it: links of other items do not move it.
    int sameNameBefore = 0;
    for (auto earlier = m_records.begin(); earlier != record; ++earlier) {
        sameNameBefore += CutName(earlier->name) == cut ? 1 : 0;
    }
    const std::string& text = m_visibleText;
    // An empty cut would be found at every position, so it is treated as a missing name and the
    // tag is dropped.
    std::size_t at = cut.empty() ? std::string::npos : text.find(cut);
    if (at == std::string::npos) {
        DetachTagButton(record->button);
        m_records.erase(record);
        return true;
    }
    int intact = 0;
    for (; at != std::string::npos; at = text.find(cut, at + 1)) {
        const bool opened = at > 0 && text[at - 1] == '<';
        const bool closed = at + cut.size() < text.size() && text[at + cut.size()] == '>';
        if (opened && closed) {
            // With two "<Sword>" in the text, the second record has sameNameBefore 1: the first
            // occurrence raises intact to 1, which is not enough, and the second raises it to 2,
            // so the record stays.
            if (++intact > sameNameBefore) {
                return false;
            }
            continue;
        }
        // The name without either bracket is ordinary typed text, not the remains of a tag.
        if (!opened && !closed) {
            continue;
        }
        const int caret = InputCaret();
        // The closing bracket is gone and the caret stands where it was: in "<Sword" the name is
        // at 1 and the caret at 6, so 6 bytes from 0 are removed.
        if (opened && std::size_t(caret) == at + cut.size() && CaretRulesApply()) {
            RemoveBrokenTag(record, at - 1, cut.size() + 1);
            return true;
        }
        // The mirrored case, with the opening bracket gone: in "Sword>" with the caret at 0, again
        // 6 bytes from 0 are removed.
        if (closed && std::size_t(caret) == at && caret >= 0 && CaretRulesApply()) {
            RemoveBrokenTag(record, at, cut.size() + 1);
            return true;
        }
        // With the caret elsewhere, a half-bracketed name still holds the first record of that
        // name; later records go on looking for whole names.
        if (sameNameBefore == 0) {
            return false;
        }
    }
    // Fewer whole names than tags of this name before it: the player deleted one of them
    // whole, and this record has nothing left to stand over.
    DetachTagButton(record->button);
    m_records.erase(record);
    return true;
}

void UIItemTagCtrl::RebuildText()
{
    m_taggedText.clear();
    // Sorting is needed only after an insertion or removal. The count is stored after ReorderTags
    // because that call can itself drop records.
    if (int(m_records.size()) != m_lastTagCount) {
        ReorderTags();
        m_lastTagCount = int(m_records.size());
    }
    std::string work = m_visibleText;
    std::string prefix;
    for (auto record = m_records.begin(); record != m_records.end();) {
        // The iterator advances first because CheckTag may erase the current record.
        const auto current = record++;
        // After a removal the text may differ from the copy in work, so the remaining tags wait
        // for the next rebuild.
        if (CheckTag(current)) {
            break;
        }
        const std::string bracketed = BracketedName(current->name);
        const std::size_t at = work.find(bracketed);
        if (at == std::string::npos) {
            continue;
        }
        const std::string before = work.substr(0, at);
        // The prefix gathers all text in front of the tag, earlier names included. For "Hi <Sword>
        // and <Bow>" it is 3 bytes long at the first tag and 15 at the second, while before holds
        // only " and " there.
        prefix += before;

        std::string shown = prefix;
        const int first = CutToVisibleText(shown);
        const bool focused = GetUIHost().GetFocusEdit() != nullptr;
        const std::string& textBefore = focused && prefix.size() >= std::size_t(first) ? shown : before;
        // A name starting at or before the first visible character is parked off view. With first
        // at 10, a prefix of 3 gives kOffView, while a prefix of 15 leaves its last 5 bytes to
        // measure.
        const int xHint = first != 0 && std::size_t(first) >= prefix.size() ? kOffView : 0;
        PlaceTagButton(current->button, textBefore, xHint);

        KeepCaretOutOfTag(int(prefix.size()), int(bracketed.size()) - 2);
        m_taggedText += before;
        m_taggedText += kTagItemLinkOpen;
        m_taggedText += current->linkBody;
        m_taggedText += kTagItemLinkClose;
        // Cutting through the end of this name makes the next search start behind it, so tags of
        // equal names take successive occurrences.
        work.erase(0, at + bracketed.size());
        prefix += bracketed;
    }
    m_taggedText += work;
}
