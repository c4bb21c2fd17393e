// OnceLoggedFailure: the failures of one drawing site that the paint outlives. A body that cannot be
// drawn must not end the paint of the others, and a paint runs many times a second: each site counts its
// failures for the life of the process and logs one line the first time instead of one per paint.
#pragma once

#include <atomic>

class OnceLoggedFailure {
public:
    // `logLine` is the line logged on the first failure, for example "... MeshBase::Draw failed".
    explicit OnceLoggedFailure(const wchar_t* logLine) : logLine(logLine) {}
    OnceLoggedFailure(const OnceLoggedFailure&) = delete;
    OnceLoggedFailure& operator=(const OnceLoggedFailure&) = delete;

    // Runs the work; true when it returned, false when it threw, which is counted.
    template <class Work>
    bool Run(Work&& work) {
        try {
            work();
            return true;
        } catch (...) {
            Count();
            return false;
        }
    }
    void Count();
    int GetCount() const { return count.load(std::memory_order_relaxed); }

private:
    const wchar_t* logLine;
    std::atomic<int> count{0};
};
