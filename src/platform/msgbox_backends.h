#pragma once

#include "platform/msgbox.h"

#include <memory>

// The message-box back-ends, one per file beside msgbox.cpp; only CreateMessageSink uses them.
namespace plat {

std::unique_ptr<MessageSink> MakeSdlMessageSink();
std::unique_ptr<MessageSink> MakeHeadlessMessageSink();

} // namespace plat
