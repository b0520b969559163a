// libFuzzer entry point: every input runs one family of invariant checks.
#include "invariants.h"

#include <gsl/gsl_errno.h>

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
