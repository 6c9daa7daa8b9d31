#include "platform/msgbox_backends.h"

namespace plat {
namespace {

// Nobody can answer: the box takes its default button. The service has already written the
// box to stderr, which is where a headless run shows it.
class HeadlessMessageSink final : public MessageSink {
public:
    MessageResult Show(std::string_view, std::string_view, MessageStyle style) override { return DefaultAnswer(style); }
};

} // namespace

std::unique_ptr<MessageSink> MakeHeadlessMessageSink()
{
    return std::make_unique<HeadlessMessageSink>();
}

} // namespace plat
