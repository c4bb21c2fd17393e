// HTrackLock: the lock between the host's edits of the tracks and the follow points the evaluation
// worker reads every step.
#pragma once

#include <atomic>
#include <shared_mutex>
#include <thread>

// Shared for the worker's reads, exclusive for every change of a track or of the track list. The
// exclusive side may be taken again by the thread that holds it (an edit that runs a track's update, an
// add whose constructor updates), so an operation takes it without asking who called it.
class HTrackLock {
public:
    class Exclusive {
    public:
        explicit Exclusive(HTrackLock& lock_)
            : lock(lock_), outermost(lock_.writer.load(std::memory_order_acquire) != std::this_thread::get_id()) {
            if (!outermost) return;
            lock.mutex.lock();
            lock.writer.store(std::this_thread::get_id(), std::memory_order_release);
        }
        ~Exclusive() {
            if (!outermost) return;
            lock.writer.store(std::thread::id(), std::memory_order_release);
            lock.mutex.unlock();
        }
        Exclusive(const Exclusive&) = delete;
        Exclusive& operator=(const Exclusive&) = delete;

    private:
        HTrackLock& lock;
        bool outermost;
    };

    std::shared_lock<std::shared_mutex> Shared() const { return std::shared_lock<std::shared_mutex>(mutex); }

private:
    mutable std::shared_mutex mutex;
    // The thread that holds the exclusive side; no thread while none does.
    std::atomic<std::thread::id> writer{};
};
