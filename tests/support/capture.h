// Test helpers: capture what a call writes to standard output and standard
// error, and run calls that may end the process in a child process.
#ifndef NUVMATH_TEST_CAPTURE_H
#define NUVMATH_TEST_CAPTURE_H

#include <functional>
#include <string>

namespace nmtest {

struct Output {
    std::string out;  // bytes written to standard output
    std::string err;  // bytes written to standard error
};

// Runs fn in this process with fds 1 and 2 redirected to temporary files.
Output Capture(const std::function<void()> &fn);

struct ChildResult {
    bool exited = false;    // ended through exit/_exit (not a signal)
    int status = -1;        // exit status when exited
    int signal = 0;         // terminating signal otherwise
    bool timed_out = false; // killed after the time limit
    std::string out;
    std::string err;
};

// Runs fn in a forked child with its output captured. If fn returns, the
// child flushes and exits with status 0. Leak checking is switched off in the
// child: a fatal path legitimately ends the process with memory still held.
ChildResult RunChild(const std::function<void()> &fn, double timeout_seconds = 60.0);

}  // namespace nmtest

#endif
