// Runs an example program as a user would, through the shell, and collects
// everything it writes (stdout and stderr together) and its exit status.
#ifndef NUVMATH_TESTS_DEMO_RUN_PROGRAM_H
#define NUVMATH_TESTS_DEMO_RUN_PROGRAM_H

#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace nmtest {

struct ProgramRun {
    int status;  // the exit status, or -1 when the program did not exit normally
    std::string out;
};

inline ProgramRun run_program(const char *path, const std::string &args)
{
    std::string cmd = std::string(path) + " " + args + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    ProgramRun r{-1, ""};
    if (!p)
        return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace nmtest

#endif
