// The constraint order that noisy selection points give, for the GLA's trials and grammar test.
#pragma once

namespace kestov {

// The constraint order of the selection points point[1..N] into order[1..N]: the constraints as the
// exchange sort puts them when it sorts the points in descending order, starting from constraint k
// at place k: for i from 2 to N, for m from 1 to i - 1, the points (and the constraints) at m and i
// are exchanged when the point at m is below the one at i; equal points are never exchanged.
// order[1] is then the highest-ranked constraint. The points stay as they are.
// For points that all differ the exchange sort gives the one descending order there is, which up to
// 64 constraints a sorting network finds without a comparison the processor would have to guess
// (noisy points compare at random), and beyond 64 a count of the points above each point. Equal
// points and points that do not compare (NaN) take the exchanges themselves.
void RankConstraints(long N, const double* point, long* order);

}  // namespace kestov
