/*
 * Keeps the composition, its cursor and the candidate list in step with the input method's window
 * messages. HandleImeMessage sorts the messages and passes their contents to the update functions,
 * which cut texts at character boundaries and clamp positions to what is stored.
 * CancelImeComposition works in the other direction and makes the window drop its pre-edit text.
 */
#include "appbase/language.h"

#include "platform/codepage.h"
#include "platform/display.h"
#include "platform/windowmessage.h"

#include <algorithm>

namespace {

// The input method's texts are cut to these sizes, which the edit controls and the candidate
// window were laid out for.
constexpr std::size_t kCompositionBytes = 256;
constexpr std::size_t kResultBytes = 255;
constexpr std::size_t kCandidateBytes = 255;
constexpr int kMaxCandidatePage = 9;

} // namespace

bool CLanguage::HandleImeMessage(const plat::WindowMessage& message, std::intptr_t& result)
{
    // Written even for messages that are left to the caller; only the return value tells whether
    // the message was taken.
    result = 0;
    switch (message.id) {
    case plat::WM_IME_STARTCOMPOSITION:
        OnStartComposition();
        // The composed text takes the place of the selection. If the selection stayed,
        // GetInputText would show the composition beside the text it is to replace.
        DeleteSelection();
        break;
    case plat::WM_IME_ENDCOMPOSITION:
        OnEndComposition();
        m_composition.clear();
        m_compositionCursor = 0;
        break;
    case plat::WM_IME_COMPOSITION:
        // The flags are tested one by one because a message may carry several. The cursor comes
        // last, since it is clamped to the length of the composition stored just before.
        if (message.lParam & plat::GCS_COMPREADSTR) {
            UpdateReading(message.text);
        }
        if (message.lParam & plat::GCS_COMPSTR) {
            UpdateComposition(message.text);
            OnCompositionChanged();
        }
        if (message.lParam & plat::GCS_CURSORPOS) {
            UpdateCompositionCursor(message.cursor);
        }
        break;
    case plat::WM_IME_NOTIFY:
        if (message.wParam == plat::IMN_CHANGECANDIDATE) {
            SCandidateList list;
            list.candidatesUtf8 = message.candidates;
            list.selection = message.cursor;
            list.pageSize = message.candidatePageSize;
            UpdateCandidates(&list);
        } else if (message.wParam == plat::IMN_CLOSECANDIDATE) {
            UpdateCandidates(nullptr);
        } else {
            return false;
        }
        break;
    default:
        return false;
    }
    return true;
}

void CLanguage::UpdateComposition(std::string_view compositionBytes)
{
    m_composition = CutAtBoundary(compositionBytes, kCompositionBytes);
    // A shorter composition may end before the old cursor: cursor 6 with a new text of 4 bytes
    // becomes 4.
    m_compositionCursor = std::min(m_compositionCursor, static_cast<int>(m_composition.size()));
}

void CLanguage::UpdateCompositionCursor(int cursorBytes)
{
    m_compositionCursor = std::clamp(cursorBytes, 0, static_cast<int>(m_composition.size()));
}

void CLanguage::TakeResultString(std::string_view resultBytes)
{
    InsertText(CutAtBoundary(resultBytes, kResultBytes));
}

void CLanguage::UpdateCandidates(const SCandidateList* list)
{
    if (!list || list->candidatesUtf8.empty()) {
        m_candidatesUtf8.clear();
        m_candidateCount = 0;
        return;
    }
    m_candidatesUtf8 = list->candidatesUtf8;
    m_candidateCount = static_cast<int>(m_candidatesUtf8.size());
    // The early return above guarantees at least one candidate, so the upper bound is never below
    // 0. With three candidates, a selection of 5 becomes 2.
    m_candidateSelection = std::clamp(list->selection, 0, m_candidateCount - 1);
    // An input method that gives no page size (0 or less) pages by the most a page holds.
    m_candidatePageSize = list->pageSize > 0 ? std::min(list->pageSize, kMaxCandidatePage) : kMaxCandidatePage;
}

std::string CLanguage::GetCandidate(int index) const
{
    if (index < 0 || index >= m_candidateCount) {
        return {};
    }
    // Converted before it is cut, because the limit counts bytes of the current code page, not of
    // UTF-8.
    return CutAtBoundary(
        plat::FromUtf8(m_candidatesUtf8[static_cast<std::size_t>(index)], m_codePage), kCandidateBytes);
}

void CLanguage::CancelImeComposition()
{
    // Switching the input method off and on again drops its pre-edit text; the window
    // reports the end of the composition, which empties ours.
    if (m_window && m_window->IsCompositionEnabled()) {
        // Reached only when composition is enabled. A password field has it switched off, and the
        // second call would turn it back on.
        m_window->SetCompositionEnabled(false);
        m_window->SetCompositionEnabled(true);
    }
}
