// libFuzzer entry point: every input runs one family of invariant checks.
#include "invariants.h"

#include <gsl/gsl_errno.h>
#include <time.h>

// The quicksorts reseed rand() from the clock at every partition step. The
// fuzz executable holds the library's code (it links the static archive), so
// this definition is the one they call: with a clock that stands still, an
// input takes the same path on every run, and a run with a fixed seed and a
// fixed number of executions explores exactly the same inputs each time.
extern "C" time_t time(time_t *t) noexcept
{
    const time_t fixed = 1000000000;
    if (t)
        *t = fixed;
    return fixed;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // As a host may: GSL's errors (an order it refuses, a matrix that is not
    // positive definite) return to the library instead of aborting.
    gsl_set_error_handler_off();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    nmfuzz::RunOne(data, size);
    return 0;
}
