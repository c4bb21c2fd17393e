// DistributeFG: the lever-rule split of a vertical load over a row of supports.
#pragma once

// Writes into out[i] the share of `load`, acting at `loadPosition`, that support i at positions[i] carries
// (positions in increasing order along the axis); the shares sum to the load. Does nothing when count is
// not positive or an array is missing.
void DistributeFG(const double* positions, int count, double load, double loadPosition, double* out);

// The split over the supports first..last: the supports on either side of the load are each taken as one
// support at the middle of their group, the load is shared between the two groups by the lever rule, and
// each group is split again in the same way. A load right over the lowest support rests on the supports
// at that position; a load beside all of the supports is taken at their middle. Supports that all stand
// at one position (or at positions that do not compare) share the load equally.
// A range outside [0, count) logs "... DistributeFGrecurse failed" and writes nothing.
void DistributeFGrecurse(const double* positions, int count, double load, double loadPosition, double* out,
                         int first, int last);
