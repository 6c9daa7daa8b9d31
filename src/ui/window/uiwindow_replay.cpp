#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "ui/window/edittextrecord.h"
#include "ui/window/uiwindow.h"
#include "ui/window/windowreplayrecord.h"

#include <algorithm>

namespace {

constexpr int kEditTextsOption = 6;
constexpr std::size_t kMaxEditRecordBytes = 4096;
// What a record without edit controls would be: header, window id and count.
constexpr int kEmptyEditRecordBytes = 14;

std::vector<UIEditCtrl*> EditControls(const std::vector<UIWindow*>& children)
{
    std::vector<UIEditCtrl*> edits;
    for (UIWindow* child : children) {
        if (child->GetWndKind() == 2) {
            if (auto* edit = dynamic_cast<UIEditCtrl*>(child)) {
                edits.push_back(edit);
            }
        }
    }
    return edits;
}

void PutI32(std::vector<std::uint8_t>& out, std::int32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(std::uint8_t(std::uint32_t(value) >> (8 * i)));
    }
}

} // namespace

int UIWindow::RecordEditTexts()
{
    if (!GetUIHost().GetWindowOption(kEditTextsOption, m_id)) {
        return 0;
    }
    const std::vector<UIEditCtrl*> edits = EditControls(m_children);
    if (edits.empty()) {
        return kEmptyEditRecordBytes;
    }
    std::vector<std::uint8_t> payload;
    PutI32(payload, m_id);
    PutI32(payload, std::int32_t(edits.size()));
    for (UIEditCtrl* edit : edits) {
        // A password is never written to a replay: length 0 leaves the field alone on playback.
        const std::string_view text = edit->GetPasswordChar() != 0 ? std::string_view() : edit->GetText();
        PutI32(payload, std::int32_t(text.size()));
        payload.insert(payload.end(), text.begin(), text.end());
        if (payload.size() + windowreplay::kHeaderBytes > kMaxEditRecordBytes) {
            return 0;
        }
    }
    const std::vector<std::uint8_t> record = windowreplay::MakeRecord(windowreplay::kEditTextsKind, payload);
    return int(windowreplay::Write(record, windowreplay::kUnstamped));
}

int UIWindow::RestoreEditTexts(std::span<const std::uint8_t> data)
{
    const std::vector<UIEditCtrl*> edits = EditControls(m_children);
    const SEditTextRecord record = ParseEditTextRecord(data, edits.size());
    for (std::size_t i = 0; i < record.texts.size(); ++i) {
        const std::string_view text = record.texts[i];
        if (text.empty()) {
            continue;
        }
        UIEditCtrl* edit = edits[i];
        edit->SetText(text.substr(0, std::size_t(std::max(edit->GetMaxLength(), 0))));
        edit->Invalidate();
    }
    return int(record.consumedBytes);
}
