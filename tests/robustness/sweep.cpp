// The sweep runner. A batch runs in a forked child, call after call; before
// each call the child flushes its streams and writes a marker (0x1e, the call
// index, a newline) on both, so that the parent can split what each call
// printed. A call that ends the child is judged on its own text, and the batch
// resumes in a new child after it. alarm() bounds every call: a call that
// outlasts it dies of SIGALRM, which the parent reports as a hang.
//
// With NMTEST_SWEEP_HANDLER set in the environment the same batches run with
// an error handler installed in the children: then no call may end the
// process, and a call that meets one of its fatal conditions must report
// exactly one of its fatal messages to the handler and return.
#include "sweep.h"

#include "capture.h"
#include "nuvmath_ext.h"

#include <gsl/gsl_errno.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <sys/mman.h>
#include <unistd.h>

// A sanitizer report must not pass for the library's own exit status 1.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char *__asan_default_options() { return "exitcode=86:allocator_may_return_null=1"; }
extern "C" const char *__ubsan_default_options() { return "exitcode=86:print_stacktrace=1"; }
#endif

// The children end with _exit, which skips the coverage runtime's write-out
// in a coverage build; the sweep writes it out itself.
#ifdef NUVMATH_TEST_COVERAGE
extern "C" void __gcov_dump(void);
#endif

namespace nmtest {

void FlushCoverage()
{
#ifdef NUVMATH_TEST_COVERAGE
    __gcov_dump();
#endif
}

const std::vector<double> &Reals()
{
    static const std::vector<double> v = {0.0,  -0.0,  kDenorm, -kDenorm, 1e-300, -1e-300, 1e300, -1e300,
                                          kInf, -kInf, kNaN,    0.5,      1.0,    2.5,     -1.5,  30.0};
    return v;
}

const std::vector<double> &Probs()
{
    static const std::vector<double> v = {-1.0, -0.0, 0.0,   kDenorm, 1e-300, 1e-9, 0.25, 0.5,
                                          0.999, 1.0 - 0x1p-53, 1.0, 1.5, kInf, -kInf, kNaN};
    return v;
}

const std::vector<int> &Ints()
{
    static const std::vector<int> v = {INT_MIN, -7, -1, 0, 1, 2, 3, 10, 1000};
    return v;
}

const std::vector<long> &Longs()
{
    static const std::vector<long> v = {LONG_MIN, -1000000, -1, 0, 1, 2, 7, 1000, 1000000000L, LONG_MAX};
    return v;
}

void Check(bool ok, const char *what)
{
    if (ok)
        return;
    fflush(NULL);
    char line[512];
    int n = snprintf(line, sizeof line, "SWEEP CHECK FAILED: %s\n", what);
    if (write(2, line, n) < 0) {
    }
}

std::string Literal(const std::string &s)
{
    static const std::string special = "\\^$.|?*+()[]{}";
    std::string r;
    for (char c : s) {
        if (special.find(c) != std::string::npos)
            r += '\\';
        r += c;
    }
    return r;
}

namespace {

struct Progress {
    volatile size_t current;
};

// Calls slower than this are named in the log (not a failure): the list of
// legitimately slow parameters is kept from these notes.
constexpr double kSlowNote = 0.5;

double now()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + 1e-9 * ts.tv_nsec;
}

void slow_note(double t)
{
    char b[48];
    int n = snprintf(b, sizeof b, "\x1dSLOW %.2f s\n", t);
    if (write(2, b, n) < 0) {
    }
}

// Takes the slow-call notes out of a call's standard error.
std::string take_notes(std::string &err)
{
    std::string notes;
    size_t p;
    while ((p = err.find('\x1d')) != std::string::npos) {
        size_t nl = err.find('\n', p);
        size_t e = nl == std::string::npos ? err.size() : nl + 1;
        notes += err.substr(p + 1, e - p - 1);
        err.erase(p, e - p);
    }
    return notes;
}

// The children's handler: each report goes to standard error between two
// 0x1c bytes, routine and message apart by 0x1f, where the parent takes it
// out again (take_reports).
void report(const char *routine, const char *message, int)
{
    fflush(NULL);
    std::string r = std::string("\x1c") + routine + "\x1f" + message + "\x1c\n";
    if (write(2, r.data(), r.size()) < 0) {
    }
}

struct Report {
    std::string routine, message;
};

// Takes the handler's reports out of a call's standard error.
std::vector<Report> take_reports(std::string &err)
{
    std::vector<Report> reports;
    size_t p;
    while ((p = err.find('\x1c')) != std::string::npos) {
        size_t sep = err.find('\x1f', p);
        size_t end = sep == std::string::npos ? std::string::npos : err.find('\x1c', sep);
        if (end == std::string::npos)
            break;
        reports.push_back({err.substr(p + 1, sep - p - 1), err.substr(sep + 1, end - sep - 1)});
        size_t e = end + 1 < err.size() && err[end + 1] == '\n' ? end + 2 : end + 1;
        err.erase(p, e - p);
    }
    return reports;
}

void marker(size_t i)
{
    char b[32];
    int n = snprintf(b, sizeof b, "\x1e%zu\n", i);
    if (write(1, b, n) < 0 || write(2, b, n) < 0) {
    }
}

// Splits a stream's text at the markers: call index -> what it printed.
std::map<size_t, std::string> split(const std::string &s)
{
    std::map<size_t, std::string> seg;
    size_t pos = s.find('\x1e');
    while (pos != std::string::npos) {
        size_t nl = s.find('\n', pos);
        if (nl == std::string::npos)
            break;
        size_t idx = strtoull(s.c_str() + pos + 1, nullptr, 10);
        size_t next = s.find('\x1e', nl + 1);
        seg[idx] = s.substr(nl + 1, next == std::string::npos ? std::string::npos : next - nl - 1);
        pos = next;
    }
    return seg;
}

// What is left of text once every match of the allowed messages is removed.
std::string strip(std::string text, const std::vector<std::regex> &allowed)
{
    for (const auto &re : allowed)
        text = std::regex_replace(text, re, "");
    return text;
}

bool matches(const std::string &text, const std::string &want, bool pattern)
{
    if (!pattern)
        return text == want;
    return std::regex_match(text, std::regex(want));
}

std::string show(const std::string &text)
{
    // Sanitizer reports carry the process id: drop it so that alike reports group.
    std::string s = std::regex_replace(text, std::regex("==[0-9]+=="), "==");
    std::string r;
    for (char c : s.substr(0, 400)) {
        if (c == '\n')
            r += "\\n";
        else
            r += c;
    }
    return r + (s.size() > 400 ? "..." : "");
}

}  // namespace

void Sweep(const Batch &b)
{
    gsl_set_error_handler_off();
    const bool with_handler = getenv("NMTEST_SWEEP_HANDLER") != nullptr;
    std::vector<std::regex> aout, aerr;
    for (const auto &p : b.allowed_out)
        aout.emplace_back(p);
    for (const auto &p : b.allowed_err)
        aerr.emplace_back(p);

    auto *prog = static_cast<Progress *>(
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(prog, MAP_FAILED);

    // Breaches grouped by kind, with the first few calls of each.
    std::map<std::string, std::pair<size_t, std::string>> breaches;
    auto fail = [&](size_t i, const std::string &why) {
        auto &e = breaches[why];
        if (++e.first <= 4)
            e.second += "\n    " + b.describe(i);
    };
    auto judge_returned = [&](size_t i, const std::string &out, std::string err) {
        std::string notes = take_notes(err);
        if (!notes.empty())
            printf("[ slow     ] %s: %s", b.describe(i).c_str(), notes.c_str());
        const std::vector<Report> reports = take_reports(err);
        if (with_handler) {
            // Each report (a call may make several fatal library calls) must
            // be one of the call's fatal messages: the standard output one of
            // an allocation failure, the standard error one of the others. A
            // call that must end the process must report.
            const Exits ex = b.exits ? b.exits(i) : Exits{};
            for (const Report &r : reports) {
                bool known = false;
                for (const auto &f : ex.alts)
                    known = known || (!f.out.empty() && matches(r.message, f.out, f.pattern)) ||
                            (f.out.empty() && matches(r.message, f.err, f.pattern));
                if (!known)
                    fail(i, "reported to the handler as " + r.routine + ": \"" + show(r.message) +
                                "\", not one of its fatal messages");
            }
            if (ex.must && reports.empty())
                fail(i, "returned under the handler without reporting where it must");
        } else if (b.exits && b.exits(i).must) {
            fail(i, "returned where it must end the process");
        }
        if (!with_handler && !reports.empty())
            fail(i, "reported to a handler that was not installed");
        std::string ro = b.any_stdout ? std::string() : strip(out, aout);
        std::string re = strip(err, aerr);
        if (!ro.empty())
            fail(i, "unexpected standard output: \"" + show(ro) + "\"");
        if (!re.empty())
            fail(i, "unexpected standard error: \"" + show(re) + "\"");
    };

    size_t start = 0;
    unsigned per_call = b.per_call_seconds;
    while (start < b.count) {
        prog->current = start;
        auto r = nmtest::RunChild(
            [&] {
                gsl_set_error_handler_off();
                if (with_handler)
                    nuvmath_set_error_handler(report);
                for (size_t i = start; i < b.count; i++) {
                    prog->current = i;
                    fflush(NULL);
                    marker(i);
                    alarm(per_call);
                    double t0 = now();
                    b.call(i);
                    double t = now() - t0;
                    alarm(0);
                    if (t > kSlowNote)
                        slow_note(t);
                }
                fflush(NULL);
                prog->current = b.count;
                marker(b.count);
                FlushCoverage();
            },
            600.0);
        size_t last = prog->current;
        auto outs = split(r.out), errs = split(r.err);
        for (size_t i = start; i < last && i < b.count; i++)
            judge_returned(i, outs[i], errs[i]);
        if (last >= b.count) {
            if (!(r.exited && r.status == 0))
                fail(b.count - 1, "the child ended abnormally after the last call");
            break;
        }
        const std::string &out = outs[last], &err = errs[last];
        if (with_handler && r.exited && r.status == 1) {
            fail(last, "ended the process with an error handler installed; stdout \"" + show(out) +
                           "\", stderr \"" + show(err) + "\"");
        } else if (r.timed_out || (!r.exited && r.signal == SIGALRM)) {
            fail(last, "did not end within " + std::to_string(per_call) + " s");
        } else if (!r.exited) {
            fail(last, "killed by signal " + std::to_string(r.signal) + "; stderr \"" + show(err) + "\"");
        } else if (r.status == 0) {
            fail(last, "ended the process with status 0");
        } else {
            bool ok = false;
            if (r.status == 1 && b.exits) {
                for (const auto &f : b.exits(last).alts)
                    ok = ok || (matches(out, f.out, f.pattern) && matches(err, f.err, f.pattern));
            }
            if (!ok)
                fail(last, "exit status " + std::to_string(r.status) + " with stdout \"" + show(out) +
                               "\" and stderr \"" + show(err) + "\"");
        }
        start = last + 1;
    }
    munmap(prog, sizeof(Progress));
    for (const auto &[why, e] : breaches)
        ADD_FAILURE() << b.name << ": " << e.first << " call(s) " << why << ", first:" << e.second;
}

}  // namespace nmtest
