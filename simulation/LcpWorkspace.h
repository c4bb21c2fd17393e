// LcpWorkspace: the reusable working memory and the solve record of the boxed LCP solves of one owner.
#pragma once

#include <cstdint>

#include "geometry/Array.h"
#include "geometry/MatrixView.h"
#include "simulation/LcpSolver.h"

// One per simulation (never shared between simulations or threads): the memory grows to the largest
// problem solved and is kept, so that solves allocate nothing once it has reached its size. It counts the
// solves and the failed ones and keeps the status of the last, so that a failed island can be seen.
class LcpWorkspace {
public:
    // SolveLCP with working memory from this object. When the memory cannot be grown the solve does not
    // run and gives OutOfMemory, x and w 0.
    LcpStatus Solve(const MatrixView& a, const MatrixView& x, const MatrixView& b, const MatrixView& w,
                    const MatrixView& lo, const MatrixView& hi, int* findex, int nub,
                    int8_t* firstStates = nullptr);

    int GetSolveCount() const { return solveCount; }
    int GetFailureCount() const { return failureCount; }
    LcpStatus GetLastStatus() const { return lastStatus; }
    // Doubles of working memory held.
    int GetCapacity() const { return entries.Capacity(); }

private:
    double* Reserve(int64_t doubles);

    Array<double> entries;
    int solveCount = 0;
    int failureCount = 0;
    LcpStatus lastStatus = LcpStatus::Solved;
};
