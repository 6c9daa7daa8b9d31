/*
 * Tracks one question box by its serial, looked up anew at each use, so a box that has gone reads
 * as none instead of leaving a dangling pointer. Ask sets the serial, Blocks filters by it and
 * Answer clears it.
 */
#include "windows/companions/companionfeedquestion.h"

#include "gamedata/msgstringtable.h"
#include "ui/manager/windowids.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/social/uinormalmb.h"

namespace {

constexpr int kTradeWindowId = 31;

} // namespace

CCompanionFeedQuestion::~CCompanionFeedQuestion()
{
    if (UIWindow* box = PendingBox()) {
        GetUIHost().PostDelete(box);
    }
}

UIWindow* CCompanionFeedQuestion::PendingBox() const
{
    return m_boxSerial != 0 ? GetUIHost().FindWindowBySerial(m_boxSerial) : nullptr;
}

void CCompanionFeedQuestion::Ask(UIWindow& owner)
{
    if (PendingBox()) {
        return;
    }
    UINormalMB* box = UINormalMB::AskOwner(owner, kQuestionMsg);
    m_boxSerial = box ? box->GetSerial() : 0;
}

bool CCompanionFeedQuestion::Blocks(const UIWindow* sender) const
{
    const UIWindow* box = PendingBox();
    return box && sender != box;
}

void CCompanionFeedQuestion::Answer(int answer, int tradeRefusalMsg, int modeMsg)
{
    // Cleared before anything else, so the owner hears other senders again whatever the answer
    // was.
    m_boxSerial = 0;
    if (answer != kAnswerYes) {
        return;
    }
    UIHost& host = GetUIHost();
    if (host.GetWindow(kTradeWindowId)) {
        host.SendMsg(1, GetMsgString(tradeRefusalMsg), kRefusalColor, 0, 0);
    } else {
        host.SendModeMsg(modeMsg, 1, 0, 0, 0);
    }
}
