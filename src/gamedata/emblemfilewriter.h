#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The disk work of the guild emblem folder, done in the order it was queued and away from the
// main thread: creating and syncing a file costs milliseconds, and a crowd brings emblems by
// the thousand. The guild manager queues each emblem file with the files it replaces or pushes
// out of the folder; a background worker carries the jobs out one at a time, and until a file
// is complete its bytes stay readable here, so the emblem shows at once. Shared between the
// guild manager and the work that runs it, which may outlive the manager; every member takes
// the writer's lock.
class CEmblemFileWriter {
public:
    // One emblem file. Names are file names inside the emblem folder.
    struct SJob {
        // Deleted first: the guild's earlier files on this world.
        std::vector<std::string> replaced;
        std::string name;
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        // Deleted once the file is written: the oldest files beyond the folder's bound.
        std::vector<std::string> pushedOut;
    };

    // `folder`: the emblem folder, relative to the install root.
    explicit CEmblemFileWriter(std::string folder);

    // Hands the writer to a background worker, which then calls WriteNext until it answers
    // false; false when no worker can take it.
    using Poster = bool (*)(std::shared_ptr<CEmblemFileWriter> writer);

    // Queues the job. When no worker is at the queue yet, `post` is asked for one; without a
    // poster, or when it cannot post, the queue is written at once on the calling thread.
    static void Queue(const std::shared_ptr<CEmblemFileWriter>& writer, SJob job, Poster post);

    // Carries out the oldest queued job: folder and file errors end it silently. True while
    // more jobs wait; false once the queue is empty, and the next Queue posts again.
    bool WriteNext();

    // The bytes of the emblem file `name` (letter case ignored, as the resource manager folds
    // the names it asks for) while its write waits or is under way; null otherwise.
    std::shared_ptr<const std::vector<std::uint8_t>> Unwritten(std::string_view name) const;

private:
    struct SUnwritten {
        std::uint64_t job = 0;
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    };

    std::string Path(std::string_view name) const;

    const std::string m_folder;
    mutable std::mutex m_lock;
    std::deque<std::pair<std::uint64_t, SJob>> m_jobs;
    std::map<std::string, SUnwritten, std::less<>> m_unwritten; // by folded name
    std::uint64_t m_nextJob = 0;
    // Set while a worker (or the calling thread) owns the queue.
    bool m_writing = false;
};
