// The kernels' code paths as a test parameter: one test body runs on every
// path the library was built with (the dispatched entry point, each path of
// arch/paths.h, the scalar loop), and a path this processor cannot run is reported as
// skipped, so the test listing shows which paths were compared.
#ifndef NUVMATH_TEST_KERNELS_PATHS_H
#define NUVMATH_TEST_KERNELS_PATHS_H

#include "arch/paths.h"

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

// The paths of one kernel: its dispatched name, each instruction-set path's
// copy in the order of arch/paths.h, and the scalar loop.
#define NMTEST_PATH_OF_(path, runs, Fn, kernel) \
    nmtest::Path<Fn>{.name = #path, .fn = &nuvmath::kernels::path::kernel, .available = runs()},
#define NMTEST_PATHS_OF(Fn, kernel)                                                                 \
    std::vector<nmtest::Path<Fn>>                                                                   \
    {                                                                                               \
        nmtest::Path<Fn>{.name = "dispatched", .fn = &nuvmath::kernels::kernel, .available = true}, \
            NUVMATH_ARCH_PATHS(NMTEST_PATH_OF_, Fn, kernel)                                         \
                nmtest::Path<Fn>{.name = "scalar", .fn = &nuvmath::kernels::scalar::kernel, .available = true}, \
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
