// The constraint order of selection points.
#include "learners/gradual/ConstraintRanking.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Simd.h"

namespace kestov {

namespace {

void ExchangeSort(long N, const double* point, long* order) {
    std::vector<double> sorted(point, point + N + 1);
    for (long k = 1; k <= N; ++k) order[k] = k;
    for (long i = 2; i <= N; ++i) {
        for (long m = 1; m <= i - 1; ++m) {
            if (sorted[static_cast<size_t>(m)] < sorted[static_cast<size_t>(i)]) {
                std::swap(sorted[static_cast<size_t>(i)], sorted[static_cast<size_t>(m)]);
                std::swap(order[i], order[m]);
            }
        }
    }
}

// A sorting network: Batcher's odd-even merge sort on the next power of two, less the comparators
// that reach beyond N (points sorted in descending order, what lies beyond N would stay there).
struct Comparator {
    std::uint8_t First = 0, Second = 0;
};

// The keys carry their place in six bits (see RankByNetwork), so a network sorts at most 64 points.
constexpr int MostNetworked = 64;
// The network on 64 points has 543 comparators, the most of any here.
constexpr std::size_t MostComparators = 543;

template <int N>
constexpr auto SortingNetwork() {
    constexpr int P = static_cast<int>(std::bit_ceil(static_cast<unsigned>(N)));
    struct Network {
        std::array<Comparator, MostComparators> Comparators{};
        int Count = 0;
    } network;
    for (int p = 1; p < P; p += p)
        for (int k = p; k > 0; k /= 2)
            for (int j = k % p; j + k < P; j += k + k)
                for (int i = 0; i < k && i + j + k < P; ++i)
                    if ((i + j) / (p + p) == (i + j + k) / (p + p) && i + j + k < N)
                        network.Comparators[static_cast<size_t>(network.Count++)] = {
                            static_cast<std::uint8_t>(i + j), static_cast<std::uint8_t>(i + j + k)};
    return network;
}

// The larger of the two at the first place, the smaller at the second.
inline void CompareExchange(double& first, double& second) {
#if KESTOV_SSE2
    const __m128d a = _mm_set_sd(first), b = _mm_set_sd(second);
    first = _mm_cvtsd_f64(_mm_max_sd(a, b));
    second = _mm_cvtsd_f64(_mm_min_sd(a, b));
#else
    const double a = first, b = second;
    first = a < b ? b : a;
    second = a < b ? a : b;
#endif
}

// Comparators Offset + C of the network on N points, one after the other.
template <int N, size_t Offset, size_t... C>
void CompareExchanges(double* key, std::index_sequence<C...>) {
    static constexpr auto network = SortingNetwork<N>();
    (CompareExchange(key[network.Comparators[Offset + C].First], key[network.Comparators[Offset + C].Second]),
     ...);
}

// The network's comparators in runs of at most 200: compilers limit how long one fold may be.
template <int N, size_t Offset = 0>
void SortDescending(double* key) {
    constexpr auto count = static_cast<size_t>(SortingNetwork<N>().Count);
    if constexpr (Offset < count) {
        constexpr size_t run = count - Offset < 200 ? count - Offset : 200;
        CompareExchanges<N, Offset>(key, std::make_index_sequence<run>());
        SortDescending<N, Offset + run>(key);
    }
}

// The points as keys that sort as they do and carry their constraint: the six lowest bits of each
// point hold its place 0 to N - 1. Points that differ above those bits keep their order; points that
// do not (equal points among them, 0 and -0 made one) are found next to each other once sorted.
// False for a point that is not finite, whose bits would not keep it a number.
template <int N>
bool RankByNetwork(const double* point, long* order) {
    double key[N];
    bool finite = true;
    for (int i = 0; i < N; ++i) {
        const auto bits = std::bit_cast<std::uint64_t>(point[i + 1] + 0.0);
        finite &= (bits & 0x7FF0000000000000ULL) != 0x7FF0000000000000ULL;
        key[i] = std::bit_cast<double>((bits & ~std::uint64_t{63}) | static_cast<std::uint64_t>(i));
    }
    if (!finite) return false;
    SortDescending<N>(key);
    bool apart = true;
    for (int n = 0; n + 1 < N; ++n)
        apart &=
            (std::bit_cast<std::uint64_t>(key[n]) >> 6) != (std::bit_cast<std::uint64_t>(key[n + 1]) >> 6);
    if (!apart) return false;
    for (int n = 0; n < N; ++n)
        order[n + 1] = static_cast<long>(std::bit_cast<std::uint64_t>(key[n]) & 63) + 1;
    return true;
}

template <size_t... M>
bool RankByNetwork(long N, const double* point, long* order, std::index_sequence<M...>) {
    bool ranked = false;
    ((N == static_cast<long>(M) + 2 ? (ranked = RankByNetwork<static_cast<int>(M) + 2>(point, order), 0) : 0),
     ...);
    return ranked;
}

// Many points, each placed by counting the points above it: false when two points are equal (they
// would take one place and leave another empty) or one does not compare (NaN). Every comparison is
// counted, none is a branch, and two are made at once in vector registers where the processor has
// them.
bool RankByCounting(long N, const double* point, long* order) {
    for (long i = 1; i <= N; ++i)
        if (point[i] != point[i]) return false;
    for (long n = 1; n <= N; ++n) order[n] = 0;
    for (long i = 1; i <= N; ++i) {
        const double x = point[i];
        long above = 0, j = 1;
#if KESTOV_SSE2
        const __m128d mine = _mm_set1_pd(x);
        __m128i count = _mm_setzero_si128();
        for (; j + 1 <= N; j += 2)  // a true comparison is all ones, -1 as an integer
            count = _mm_sub_epi64(count, _mm_castpd_si128(_mm_cmpgt_pd(_mm_loadu_pd(point + j), mine)));
        std::int64_t lanes[2];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), count);
        above = static_cast<long>(lanes[0] + lanes[1]);
#endif
        for (; j <= N; ++j) above += static_cast<long>(point[j] > x);
        order[above + 1] = i;
    }
    for (long n = 1; n <= N; ++n)
        if (order[n] == 0) return false;
    return true;
}

}  // namespace

void RankConstraints(long N, const double* point, long* order) {
    if (N >= 2 && N <= MostNetworked &&
        RankByNetwork(N, point, order, std::make_index_sequence<MostNetworked - 1>()))
        return;
    if (N > MostNetworked && RankByCounting(N, point, order)) return;
    ExchangeSort(N, point, order);
}

}  // namespace kestov
