// LcpWorkspace: the reusable working memory and the solve record of the boxed LCP solves of one owner.
#include "simulation/LcpWorkspace.h"

#include <climits>

double* LcpWorkspace::Reserve(int64_t doubles) {
    if (doubles > INT_MAX) return nullptr;
    int wanted = int(doubles);
    if (wanted < 1) wanted = 1;
    if (entries.Count() >= wanted) return entries.Data();
    if (entries.SetSize(wanted, false)) return entries.Data();
    // The old contents are scratch: giving them up first lets the allocator find room for the new size
    // without keeping both blocks, and without the doubling of ordinary growth.
    entries.SetSize(0, true);
    return entries.SetSize(wanted, true) ? entries.Data() : nullptr;
}

LcpStatus LcpWorkspace::Solve(const MatrixView& a, const MatrixView& x, const MatrixView& b,
                              const MatrixView& w, const MatrixView& lo, const MatrixView& hi, int* findex,
                              int nub, int8_t* firstStates) {
    double* memory = Reserve(LcpWorkspaceSize(a.rows, a.stride));
    // Without memory SolveLCP only rejects the call and clears x and w.
    LcpStatus status = SolveLCP(a, x, b, w, lo, hi, findex, nub, memory, firstStates);
    if (!memory) status = LcpStatus::OutOfMemory;
    ++solveCount;
    if (status != LcpStatus::Solved) ++failureCount;
    lastStatus = status;
    return status;
}
