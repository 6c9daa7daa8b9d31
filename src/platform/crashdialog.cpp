/*
 * Turns the bytes from the pipe into a message, and the message into a box the user can answer.
 * ParseCrashDialogMessage splits off the three zero-terminated fields and keeps the rest as the
 * report. RunCrashDialog then converts the texts to UTF-8 and asks the CrashDialogUi for a choice
 * until it gets Exit or no box appears. It calls no window library itself, so any CrashDialogUi
 * can drive it.
 */
#include "platform/crashdialog.h"

#include "platform/codepage.h"

#include <charconv>
#include <cstring>

namespace plat {
namespace {

// A box as tall as the screen is as far as the report's head goes; "Copy" takes all of it.
constexpr int kBoxReportLines = 40;

std::string WithoutCarriageReturns(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (const char c : text) {
        if (c != '\r') {
            plain += c;
        }
    }
    return plain;
}

// Counts line feeds, keeping the last one: with 2 lines, "a\nb\nc" gives "a\nb\n". A shorter text
// comes back whole. The result points into `text`.
std::string_view HeadLines(std::string_view text, int lines)
{
    std::size_t end = 0;
    for (int i = 0; i < lines && end < text.size(); ++i) {
        const std::size_t feed = text.find('\n', end);
        end = feed == std::string_view::npos ? text.size() : feed + 1;
    }
    return text.substr(0, end);
}

// Takes the text up to the next zero byte off the front of `bytes`.
std::optional<std::string_view> TakeField(std::string_view& bytes)
{
    // Without a zero byte `bytes` stays untouched and the field counts as missing, which differs
    // from an empty field.
    const std::size_t zero = bytes.find('\0');
    if (zero == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view field = bytes.substr(0, zero);
    bytes.remove_prefix(zero + 1);
    return field;
}

} // namespace

bool IsCrashDialogRequest(std::span<const char* const> args)
{
    return !args.empty() && args[0] != nullptr && std::strcmp(args[0], kCrashDialogArgument) == 0;
}

std::optional<CrashDialogMessage> ParseCrashDialogMessage(std::string_view bytes)
{
    const auto codePage = TakeField(bytes);
    const auto caption = TakeField(bytes);
    const auto intro = TakeField(bytes);
    if (!codePage || !caption || !intro) {
        return std::nullopt;
    }
    CrashDialogMessage message;
    const char* end = codePage->data() + codePage->size();
    const auto parsed = std::from_chars(codePage->data(), end, message.codePage);
    // The number must fill the whole field: "1252x" parses as 1252 but stops before the end, so it
    // is refused.
    if (codePage->empty() || parsed.ec != std::errc() || parsed.ptr != end) {
        return std::nullopt;
    }
    message.caption = *caption;
    message.intro = *intro;
    // The report has no terminator; it is whatever remains, possibly nothing.
    message.report = bytes;
    return message;
}

bool RunCrashDialog(const CrashDialogMessage& message, CrashDialogUi& ui)
{
    const std::string caption = ToUtf8(message.caption, message.codePage);
    const std::string report = ToUtf8(message.report, message.codePage);
    std::string text = WithoutCarriageReturns(ToUtf8(message.intro, message.codePage));
    text += "\n\n";
    const std::string_view head = HeadLines(report, kBoxReportLines);
    text += WithoutCarriageReturns(head);
    // Both sizes still include carriage returns, so they differ only when lines were cut.
    if (head.size() < report.size()) {
        text += "...\n";
    }

    for (;;) {
        const auto choice = ui.Show(caption, text);
        if (!choice) {
            return false;
        }
        if (*choice == CrashDialogChoice::Exit) {
            return true;
        }
        // Copies the uncut report, then loops to show the box again.
        ui.CopyToClipboard(report);
    }
}

} // namespace plat
