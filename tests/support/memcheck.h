// Tests too heavy for Valgrind. scripts/memcheck runs the suite under
// Valgrind's memcheck, where code runs twenty to fifty times slower. A test
// whose cost there is out of proportion to what it adds (orders of hundreds
// to thousands, millions of entries, sweeps that fork a child per batch:
// code paths that smaller tests of the same executable take too) begins
// with NMTEST_SKIP_UNDER_MEMCHECK(); under Valgrind it is then reported as
// skipped, everywhere else it runs. The mark travels with the test, so a
// rename keeps it. Rule of thumb: a test that takes more than about half a
// second in a normal build.
#ifndef NUVMATH_TEST_MEMCHECK_H
#define NUVMATH_TEST_MEMCHECK_H

#include <gtest/gtest.h>

#include <stdlib.h>

#if defined(__has_include)
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define NMTEST_HAVE_VALGRIND_H 1
#endif
#endif

namespace nmtest {

// True in a process that runs under Valgrind (or when NUVMATH_MEMCHECK is set,
// for a build made before Valgrind's header was installed).
inline bool UnderMemcheck()
{
#ifdef NMTEST_HAVE_VALGRIND_H
    if (RUNNING_ON_VALGRIND)
        return true;
#endif
    const char *e = getenv("NUVMATH_MEMCHECK");
    return e && *e && *e != '0';
}

}  // namespace nmtest

#define NMTEST_SKIP_UNDER_MEMCHECK()                                                        \
    do {                                                                                    \
        if (::nmtest::UnderMemcheck())                                                      \
            GTEST_SKIP() << "too heavy under Valgrind; smaller tests take the same paths"; \
    } while (0)

#endif
