/*
 * Runs one queued write of the shared emblem file writer per execution; without a writer it ends
 * at once.
 */
#include "contents/emblemfilewriteasyncwork.h"

#include "gamedata/emblemfilewriter.h"

#include <utility>

CEmblemFileWriteAsyncWork::CEmblemFileWriteAsyncWork()
    : NAsyncWork(kPoolName)
{
}

void CEmblemFileWriteAsyncWork::SetRequest(std::shared_ptr<CEmblemFileWriter> writer)
{
    m_writer = std::move(writer);
}

bool CEmblemFileWriteAsyncWork::Execute()
{
    return m_writer && m_writer->WriteNext();
}
