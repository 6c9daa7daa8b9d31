/*
 * Runs file jobs in queue order, one drainer at a time. Queue records a job and, if nobody is
 * draining, gets a worker or drains on the spot; WriteNext takes one job, does its disk work and
 * retires its bytes. One mutex guards the queue, the unwritten bytes and the draining flag.
 */
#include "gamedata/emblemfilewriter.h"

#include "gamedata/emblemfileindex.h"
#include "platform/fs.h"

#include <utility>

CEmblemFileWriter::CEmblemFileWriter(std::string folder)
    : m_folder(std::move(folder))
{
}

std::string CEmblemFileWriter::Path(std::string_view name) const
{
    return m_folder + "\\" + std::string(name);
}

void CEmblemFileWriter::Queue(const std::shared_ptr<CEmblemFileWriter>& writer, SJob job, Poster post)
{
    bool start = false;
    {
        const std::lock_guard lock(writer->m_lock);
        const std::uint64_t id = writer->m_nextJob++;
        // Must come before the job is moved below. A second job for the same name overwrites the
        // entry, so readers get the newest bytes.
        writer->m_unwritten[CEmblemFileIndex::FoldName(job.name)] = { id, job.bytes };
        writer->m_jobs.emplace_back(id, std::move(job));
        start = !std::exchange(writer->m_writing, true);
    }
    // Outside the lock, because WriteNext takes the same non-recursive mutex.
    if (start && !(post && post(writer))) {
        while (writer->WriteNext()) { }
    }
}

bool CEmblemFileWriter::WriteNext()
{
    std::pair<std::uint64_t, SJob> next;
    {
        const std::lock_guard lock(m_lock);
        if (m_jobs.empty()) {
            m_writing = false;
            return false;
        }
        // Moved out so that the slow disk work runs without holding up Queue and Unwritten.
        next = std::move(m_jobs.front());
        m_jobs.pop_front();
    }
    const SJob& job = next.second;
    if (plat::CreateFolderPath(m_folder)) {
        // Removing a name needs only the folder's write permission, so read-only files go too.
        for (const std::string& replaced : job.replaced) {
            plat::DeleteFile(Path(replaced));
        }
        // Null bytes or a failed write leave the pushed-out files in place.
        if (job.bytes && plat::WriteWholeFile(Path(job.name), *job.bytes)) {
            for (const std::string& pushedOut : job.pushedOut) {
                plat::DeleteFile(Path(pushedOut));
            }
        }
    }
    const std::lock_guard lock(m_lock);
    // A later job for the same name keeps its own bytes readable until it is written.
    if (const auto it = m_unwritten.find(CEmblemFileIndex::FoldName(job.name));
        it != m_unwritten.end() && it->second.job == next.first) {
        m_unwritten.erase(it);
    }
    // Tested and cleared under one lock: a job queued earlier is seen here, and one queued later
    // finds the flag down and starts a new drainer.
    if (m_jobs.empty()) {
        m_writing = false;
        return false;
    }
    return true;
}

std::shared_ptr<const std::vector<std::uint8_t>> CEmblemFileWriter::Unwritten(std::string_view name) const
{
    const std::string folded = CEmblemFileIndex::FoldName(name);
    const std::lock_guard lock(m_lock);
    const auto it = m_unwritten.find(folded);
    return it == m_unwritten.end() ? nullptr : it->second.bytes;
}
