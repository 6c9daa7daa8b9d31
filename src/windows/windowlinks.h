#pragma once

// Entry points of window subsystems that windows of other subsystems call. Each is registered
// at start-up by the subsystem that answers it; unset means that subsystem does not exist yet,
// and the caller does nothing.

// The battle-field button of the menu icon bar and of the basic interface: while the own
// character waits in a queue it asks the server for the queue's state, otherwise it opens
// the queue window.
class IEntryQueueRequest {
public:
    virtual ~IEntryQueueRequest() = default;
    virtual void RequestBattleField() = 0;
};
void SetEntryQueueRequest(IEntryQueueRequest* request);
IEntryQueueRequest* EntryQueueRequest();
