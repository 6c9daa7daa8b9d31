#include "windows/windowlinks.h"

namespace {
IEntryQueueRequest* s_entryQueueRequest = nullptr;
} // namespace

void SetEntryQueueRequest(IEntryQueueRequest* request)
{
    s_entryQueueRequest = request;
}

IEntryQueueRequest* EntryQueueRequest()
{
    return s_entryQueueRequest;
}
