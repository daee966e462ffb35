// peak_rss PROGRAM [ARGUMENTS...]: runs PROGRAM as a fresh child (its output thrown away) and
// prints "<peak resident KiB> <exit code> <CPU seconds, user + system>" of that child alone.
//
// A child's peak counts the memory of the process it was forked from (the fork copies its page
// tables, and a spawn that shares them hands over their peak at exec), so a large parent, such as
// a benchmark program, would report its own peak instead. This launcher stays a few hundred KiB,
// so what it prints is the program's own.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: peak_rss PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("peak_rss: fork");
        return 2;
    }
    if (child == 0) {
        const int nothing = open("/dev/null", O_WRONLY);
        if (nothing >= 0) {
            dup2(nothing, STDOUT_FILENO);
            dup2(nothing, STDERR_FILENO);
            close(nothing);
        }
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("peak_rss: wait4");
        return 2;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("%ld %d %.6f\n", usage.ru_maxrss, code, cpu);
    return code == 0 ? 0 : 1;
}
