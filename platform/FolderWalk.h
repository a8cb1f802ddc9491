// Listing folders fast, and walking a tree of them on several threads with
// the order and the errors of a one-thread walk.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace orv
{

struct SFolderEntry
{
    std::string path; // the prefix and the listed name
    bool folder = false;
};

// The regular files and, with `withFolders`, the real sub-folders of a
// folder, each as `prefix` followed by its name, sorted by name ignoring
// case, then by bytes. Symbolic links count as what they point to, except
// that links to folders are left out (a cycle could start there), as are
// devices, pipes and sockets (reading them can block). One getdents64 pass
// with the entry types it gives; only links and entries of unknown type are
// looked up. Returns 0 or the errno.
int ListFolder(const std::string& folderPath, const std::string& prefix, bool withFolders,
               std::vector<SFolderEntry>& entries);

// Walks a tree from `root` on up to `jobs` threads (the calling one among
// them) that take nodes from one queue: `list(worker, node, children)` lists
// one node on thread number `worker` (below `jobs`) and appends the children
// to walk, in order; the queue gives out nodes in the order of a one-thread
// depth-first walk. A node whose listing throws does not stop the walk; of
// several, the exception of the one that walk meets first is returned (null
// when none), after every thread has ended.
template <class Node, class List> std::exception_ptr WalkInParallel(Node root, unsigned jobs, List list)
{
    struct SQueued
    {
        Node node;
        std::vector<std::uint32_t> place; // child numbers from the root: the walk's order
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<SQueued> queue; // its end is the next node in the walk's order
    std::size_t pending = 1;    // nodes queued or being listed
    std::exception_ptr error;
    std::vector<std::uint32_t> errorPlace;
    queue.push_back({std::move(root), {}});

    const auto work = [&](unsigned worker) {
        std::unique_lock lock(mutex);
        std::vector<Node> children;
        for (;;)
        {
            changed.wait(lock, [&] { return !queue.empty() || pending == 0; });
            if (queue.empty())
                break;
            SQueued next = std::move(queue.back());
            queue.pop_back();
            lock.unlock();
            std::exception_ptr failed;
            try
            {
                list(worker, next.node, children);
            }
            catch (...)
            {
                failed = std::current_exception();
            }
            lock.lock();
            if (failed && (!error || next.place < errorPlace))
            {
                error = failed;
                errorPlace = next.place;
            }
            // Last first, so that the queue's end is the next node in the walk's order.
            pending += children.size();
            for (std::size_t i = children.size(); i-- > 0;)
            {
                auto place = next.place;
                place.push_back(static_cast<std::uint32_t>(i));
                queue.push_back({std::move(children[i]), std::move(place)});
            }
            children.clear();
            if (--pending == 0 || !queue.empty())
                changed.notify_all();
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < jobs; ++i)
    {
        try
        {
            helpers.emplace_back(work, i);
        }
        catch (const std::system_error&)
        {
            break; // fewer threads: the queue is emptied all the same
        }
    }
    work(0);
    for (auto& helper : helpers)
        helper.join();
    return error;
}

} // namespace orv
