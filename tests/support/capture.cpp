/*
 * Runs a callable with descriptors 1 and 2 pointed at temporary files and returns the bytes
 * written there, either in this process or in a forked child polled against a time limit.
 * Redirecting descriptors rather than streams also catches output that bypasses stdio. Both paths
 * flush stdio before and after the call, so buffered text lands on the right side of the
 * redirection.
 */
#include "capture.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

bool g_in_child = false;

std::string slurp(FILE *f)
{
    std::string s;
    fflush(f);
    // The writes went through a duplicated descriptor sharing this file's offset, which they left
    // at the end.
    rewind(f);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    return s;
}

// AddressSanitizer reports a refused oversized malloc on standard error even
// when it returns NULL as asked; that line is the sanitizer's, not the library's.
std::string drop_sanitizer_notes(const std::string &err)
{
    std::string kept;
    size_t pos = 0;
    while (pos < err.size()) {
        size_t nl = err.find('\n', pos);
        size_t end = nl == std::string::npos ? err.size() : nl + 1;
        std::string line = err.substr(pos, end - pos);
        // Both marks are required: "==42==WARNING: AddressSanitizer failed to allocate" is
        // dropped, while a line starting "==42==ERROR:" is kept.
        bool note = line.rfind("==", 0) == 0 &&
                    line.find("==WARNING: AddressSanitizer failed to allocate") != std::string::npos;
        if (!note)
            kept += line;
        pos = end;
    }
    return kept;
}

}  // namespace

// LeakSanitizer asks this before its end-of-process check.
extern "C" int __lsan_is_turned_off() { return g_in_child ? 1 : 0; }

namespace nmtest {

Output Capture(const std::function<void()> &fn)
{
    fflush(NULL);
    FILE *fo = tmpfile(), *fe = tmpfile();
    int saved_out = dup(1), saved_err = dup(2);
    dup2(fileno(fo), 1);
    dup2(fileno(fe), 2);
    fn();
    fflush(NULL);
    dup2(saved_out, 1);
    dup2(saved_err, 2);
    close(saved_out);
    close(saved_err);
    Output r{slurp(fo), slurp(fe)};
    fclose(fo);
    fclose(fe);
    return r;
}

ChildResult RunChild(const std::function<void()> &fn, double timeout_seconds)
{
    // Text still buffered here would be copied by fork and written again into the child's capture.
    fflush(NULL);
    FILE *fo = tmpfile(), *fe = tmpfile();
    pid_t pid = fork();
    if (pid == 0) {
        g_in_child = true;
        dup2(fileno(fo), 1);
        dup2(fileno(fe), 2);
        fn();
        fflush(NULL);
        // Skips the atexit handlers and static destructors inherited from the parent.
        _exit(0);
    }
    ChildResult r;
    int st = 0;
    struct timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    for (;;) {
        pid_t w = waitpid(pid, &st, WNOHANG);
        if (w == pid)
            break;
        clock_gettime(CLOCK_MONOTONIC, &t1);
        double el = (t1.tv_sec - t0.tv_sec) + 1e-9 * (t1.tv_nsec - t0.tv_nsec);
        if (el > timeout_seconds) {
            kill(pid, SIGKILL);
            // Reaps the child and fills st. One that finished just before the kill still reports
            // its own exit, so timed_out and exited can both be set.
            waitpid(pid, &st, 0);
            r.timed_out = true;
            break;
        }
        usleep(200);
    }
    if (WIFEXITED(st)) {
        r.exited = true;
        r.status = WEXITSTATUS(st);
    } else if (WIFSIGNALED(st)) {
        r.signal = WTERMSIG(st);
    }
    r.out = slurp(fo);
    r.err = drop_sanitizer_notes(slurp(fe));
    fclose(fo);
    fclose(fe);
    return r;
}

}  // namespace nmtest
