#include "nlib/bytereader.h"
#include "ui/uieditctrl.h"
#include "ui/uihost.h"
#include "ui/uiwindow.h"
#include "ui/windowreplayrecord.h"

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
    NByteReader reader(data);
    const std::int32_t count = reader.ReadI32();
    if (reader.Failed() || count <= 0) {
        return 0;
    }
    std::size_t consumed = reader.Position();
    const std::vector<UIEditCtrl*> edits = EditControls(m_children);
    const std::size_t restored = std::min(edits.size(), std::size_t(count));
    for (std::size_t i = 0; i < restored; ++i) {
        const std::int32_t length = reader.ReadI32();
        if (reader.Failed() || length < 0 || std::size_t(length) > reader.Remaining()) {
            break;
        }
        const std::span<const std::uint8_t> bytes = reader.ReadSpan(std::size_t(length));
        consumed = reader.Position();
        if (length == 0) {
            continue;
        }
        UIEditCtrl* edit = edits[i];
        const std::size_t kept = std::min(bytes.size(), std::size_t(std::max(edit->GetMaxLength(), 0)));
        edit->SetText(std::string_view(reinterpret_cast<const char*>(bytes.data()), kept));
        edit->Invalidate();
    }
    return int(consumed);
}
