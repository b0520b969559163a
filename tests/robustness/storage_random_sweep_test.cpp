// Storage over hostile dimensions, and the generator's routines over hostile
// seeds and counts. An allocation either succeeds or ends the process through
// the exhausted-memory path with its routine's exact messages; the release
// routines accept NULL; the documented results of the open cases hold.
#include "nuvmath.h"
#include "sweep_fills.h"
#include "memcheck.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <math.h>
#include <string.h>

#include <algorithm>

using namespace nmtest;

namespace {

const std::string kNoMemory = std::string("\n ERROR: ") + strerror(ENOMEM) + "\n";

std::string fmt(const char *f, int a, int b = 0)
{
    char s[160];
    snprintf(s, sizeof s, f, a, b);
    return s;
}

// The int product overflows, or a negative count asks for more than any
// allocator grants: the block message (pointer message when only the row
// count is negative and the product is not).
Exits storage_exits(int rows, int cols, const char *block, const char *ptrs)
{
    int count;
    bool overflow = __builtin_mul_overflow(rows, cols, &count);
    if (overflow || count < 0)
        return {{{fmt(block, rows, cols), kNoMemory}}, true};
    if (rows < 0)
        return {{{fmt(ptrs, rows), kNoMemory}}, true};
    return {{{fmt(block, rows, cols), kNoMemory}, {fmt(ptrs, rows), kNoMemory}}, false};
}

// INT_MAX rows with a small product would ask for 16 GB of row pointers and
// write them all: a legitimate but slow request, left out.
const std::vector<int> kDims = {INT_MIN, -3, -1, 0, 1, 3, 1000, 65536};

}  // namespace

TEST(StorageSweep, AllocationsSucceedOrEndThroughTheirMessages)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    Sweep(Grid(
        "MatAlloc",
        [](int r, int c) {
            double **m = MatAlloc(r, c);
            if (m != nullptr && r > 0 && c > 0)  // NULL only under an error handler
                m[r - 1][c - 1] = 1.0;
            MatDestroy(&m);
            Check(m == nullptr, "MatDestroy leaves NULL");
        },
        [](int r, int c) {
            return storage_exits(r, c, "\n ERROR: Failure to allocate matrix in MatAlloc(): (%d x %d)\n",
                                 "\n ERROR: Failure to allocate row pointers in MatAlloc(): (%d)\n");
        },
        kDims, kDims));
    Sweep(Grid(
        "MatCharAlloc",
        [](int r, int c) {
            char **m = MatCharAlloc(r, c);
            MatCharDestroy(&m);
        },
        [](int r, int c) {
            return storage_exits(r, c, "\n ERROR: Failure to allocate matrix in MatCharAlloc(): (%d x %d)\n",
                                 "\n ERROR: Failure to allocate row pointers in MatCharAlloc(): (%d)\n");
        },
        kDims, kDims));
    Sweep(Grid(
        "MatIntInit",
        [](int r, int c) {
            int **m = MatIntInit(r, c);
            MatIntDestroy(&m);
        },
        [](int r, int c) {
            return storage_exits(r, c, "\n ERROR: Failure to allocate matrix (%d x %d)\n",
                                 "\n ERROR: Failure to allocate pointers (%d)\n");
        },
        kDims, kDims));
    Sweep(Grid(
        "Mat3DInit",
        [](int p, int r, int c) {
            Mat3D *a = Mat3DInit(p, r, c);
            Mat3DDestroy(&a);
            Check(a == nullptr, "Mat3DDestroy leaves NULL");
        },
        [](int, int, int) { return Exits{{{"\n ERROR: Failure to allocate pointers \n\n\n", kNoMemory}}, false}; },
        std::vector<int>{INT_MIN, -1, 0, 2, 2048}, std::vector<int>{-1, 0, 3, 2048}, std::vector<int>{-1, 0, 5, 2048}));

    // Releasing NULL, or a variable holding NULL, does nothing.
    Sweep(Grid(
        "releases of NULL",
        [](int) {
            double **d = nullptr;
            char **c = nullptr;
            int **i = nullptr;
            Mat3D *a = nullptr;
            MatDestroy(nullptr);
            MatDestroy(&d);
            MatCharDestroy(nullptr);
            MatCharDestroy(&c);
            MatIntDestroy(nullptr);
            MatIntDestroy(&i);
            Mat3DDestroy(nullptr);
            Mat3DDestroy(&a);
        },
        NoExit(), std::vector<int>{0}));
}

TEST(RandomSweep, HostileSeedsAndCounts)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    std::vector<unsigned long> seeds = {0, 1, 5489, 4294967295UL, 4294967296UL, ULONG_MAX};
    Sweep(Grid(
        "seeding and draws",
        [](unsigned long s, int count) {
            init_genrand(s);
            std::vector<unsigned long> words(count > 0 ? count : 1, s);
            init_by_array(count > 0 ? words.data() : nullptr, count > 0 ? count : 0);
            for (int k = 0; k < 700; k++) {
                Check(genrand_int32() <= 4294967295UL, "genrand_int32 is a 32-bit word");
                long w = genrand_int31();
                Check(w >= 0 && w <= 2147483647L, "genrand_int31 is 31 bits");
                double u1 = genrand_real1(), u2 = genrand_real2(), u3 = genrand_real3(), u5 = genrand_res53();
                Check(u1 >= 0 && u1 <= 1 && u2 >= 0 && u2 < 1 && u3 > 0 && u3 < 1 && u5 >= 0 && u5 < 1,
                      "uniforms on their intervals");
                double e = expondev(), g = gaussdev(), z = Normal();
                Check(isfinite(e) && e >= 0 && isfinite(g) && isfinite(z), "deviates are finite");
            }
        },
        NoExit(), seeds, std::vector<int>{0, 1, 2, 623, 624, 625, 5000}));

    Sweep(Grid(
        "shuffles",
        [](int n) {
            init_genrand(1);
            int sentinel[4] = {-5, -5, -5, -5};
            if (n <= 0) {
                shuffle(sentinel, n);
                Check(sentinel[0] == -5, "shuffle with n <= 0 does nothing");
            } else {
                std::vector<int> p(n);
                shuffle(p.data(), n);
                std::sort(p.begin(), p.end());
                for (int i = 0; i < n; i++)
                    Check(p[i] == i, "shuffle gives a permutation of 0..n-1");
            }
            init_genrand(2);
            unsigned long before = genrand_int32();
            init_genrand(2);
            double one[1] = {kNaN};
            shufflef(one, n <= 1 ? n : 1);
            Check(genrand_int32() == before, "shufflef with n <= 1 draws nothing");
        },
        NoExit(), std::vector<int>{INT_MIN, -1, 0, 1, 2, 17, 1000}));
}
