// DistributeFG: recursive lever-rule split of a load over supports.
#include "simulation/DistributeFG.h"

#include <cmath>

#include "geometry/Log.h"

namespace {

// The supports of [first, last] below the load position and those at or above it, each described by
// the smallest and largest index it holds (-1 when the group is empty).
struct Split {
    int lowFirst = -1, lowLast = -1, highFirst = -1, highLast = -1;
    bool BothSidesHeld() const { return lowFirst >= 0 && highFirst >= 0; }
};

void Include(int i, int& groupFirst, int& groupLast) {
    if (groupFirst < 0) groupFirst = i;
    groupLast = i;
}

Split SplitAt(const double* positions, int first, int last, double loadPosition) {
    Split split;
    for (int i = first; i <= last; ++i) {
        if (positions[i] < loadPosition)
            Include(i, split.lowFirst, split.lowLast);
        else if (positions[i] >= loadPosition)
            Include(i, split.highFirst, split.highLast);
    }
    return split;
}

// A load standing right over supports rests on them alone; false when no support stands there.
bool RestOnSupportsAt(const double* positions, double load, double loadPosition, double* out, int first,
                      int last) {
    int under = 0;
    for (int i = first; i <= last; ++i) under += positions[i] == loadPosition;
    if (under == 0) return false;
    for (int i = first; i <= last; ++i) out[i] = positions[i] == loadPosition ? load / under : 0;
    return true;
}

void ShareEqually(double load, double* out, int first, int last) {
    double share = load / (last - first + 1);
    for (int i = first; i <= last; ++i) out[i] = share;
}

}  // namespace

void DistributeFG(const double* positions, int count, double load, double loadPosition, double* out) {
    if (count <= 0 || !positions || !out) return;
    DistributeFGrecurse(positions, count, load, loadPosition, out, 0, count - 1);
}

void DistributeFGrecurse(const double* positions, int count, double load, double loadPosition, double* out,
                         int first, int last) {
    if (!positions || !out || first < 0 || last >= count || first > last) {
        Log(L"... DistributeFGrecurse failed");
        return;
    }
    if (first == last) {
        out[first] = load;
        return;
    }
    Split split = SplitAt(positions, first, last, loadPosition);
    if (!split.BothSidesHeld()) {
        // A load at the lowest support has no support below it, yet all of it rests there. A load beside
        // every support acts on them as if at their middle. When even the middle leaves one side empty,
        // the supports stand together and no lever arm can tell them apart.
        if (RestOnSupportsAt(positions, load, loadPosition, out, first, last)) return;
        double middle = (positions[first] + positions[last]) / 2;
        if (SplitAt(positions, first, last, middle).BothSidesHeld()) {
            DistributeFGrecurse(positions, count, load, middle, out, first, last);
        } else {
            ShareEqually(load, out, first, last);
        }
        return;
    }
    double lowCentre = (positions[split.lowFirst] + positions[split.lowLast]) / 2;
    double highCentre = (positions[split.highFirst] + positions[split.highLast]) / 2;
    double lowArm = std::fabs(lowCentre - loadPosition), highArm = std::fabs(highCentre - loadPosition);
    double arms = lowArm + highArm;
    DistributeFGrecurse(positions, count, load * highArm / arms, lowCentre, out, split.lowFirst,
                        split.lowLast);
    DistributeFGrecurse(positions, count, load * lowArm / arms, highCentre, out, split.highFirst,
                        split.highLast);
}
