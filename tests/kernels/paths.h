// The kernels' code paths as a test parameter: one test body runs on every
// path the library was built with (the dispatched entry point, sse2, avx2,
// the scalar loop), and a path this processor cannot run is reported as
// skipped, so the test listing shows which paths were compared.
#ifndef NUVMATH_TEST_KERNELS_PATHS_H
#define NUVMATH_TEST_KERNELS_PATHS_H

#include "kernels/cpu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace nmtest {

template <class Fn>
struct Path {
    const char *name;
    Fn *fn;
    bool available;
};

// The paths of one kernel: its dispatched name and each namespace's copy.
template <class Fn>
std::vector<Path<Fn>> paths_of(Fn *dispatched, Fn *sse2, Fn *avx2, Fn *scalar)
{
    return {
        {.name = "dispatched", .fn = dispatched, .available = true},
        {.name = "sse2", .fn = sse2, .available = true},
        {.name = "avx2", .fn = avx2, .available = nuvmath::kernels::cpu_has_avx2()},
        {.name = "scalar", .fn = scalar, .available = true},
    };
}

// The fixture of a kernel's tests: kernel() is the path under test.
template <class Fn>
class EveryPath : public ::testing::TestWithParam<Path<Fn>> {
protected:
    void SetUp() override
    {
        if (!this->GetParam().available)
            GTEST_SKIP() << "this processor cannot run the " << this->GetParam().name << " path";
    }
    Fn *kernel() const { return this->GetParam().fn; }
};

// Test listings and failures name the path, not the parameter's bytes.
template <class Fn>
void PrintTo(const Path<Fn> &path, std::ostream *os)
{
    *os << path.name;
}

struct PathName {
    template <class Fn>
    std::string operator()(const ::testing::TestParamInfo<Path<Fn>> &info) const
    {
        return info.param.name;
    }
};

}  // namespace nmtest

// Runs every TEST_P of the suite on every path in `list`.
#define KERNEL_PATHS(suite, list) INSTANTIATE_TEST_SUITE_P(Path, suite, ::testing::ValuesIn(list), nmtest::PathName())

#endif
