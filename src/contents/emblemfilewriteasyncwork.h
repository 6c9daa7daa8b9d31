#pragma once

#include "nlib/asyncwork.h"

#include <memory>

class CEmblemFileWriter;

// The guild emblem files written on a worker: each execution carries out one job of the guild
// manager's file writer and asks to run again while more wait, so that stopping the workers
// waits for one file at most. Made by the "Emblem_FileWrite" pool; posted on the main thread
// when the writer's queue starts, executed on a worker, completed without effect.
class CEmblemFileWriteAsyncWork final : public NAsyncWork {
public:
    static constexpr const char* kPoolName = "Emblem_FileWrite";

    CEmblemFileWriteAsyncWork();

    void Reset() override { m_writer.reset(); }
    void SetRequest(std::shared_ptr<CEmblemFileWriter> writer);
    bool Execute() override;
    // Lets the writer go, which the work would otherwise keep in its pool.
    void OnComplete() override { m_writer.reset(); }

private:
    std::shared_ptr<CEmblemFileWriter> m_writer;
};
