/*
 * Runs a child process with its three standard streams on pipes and returns its output and exit
 * code. Input is written on one thread and errors are read on another while the caller reads the
 * output, since a full pipe that nobody drains would block both processes.
 */
#include "program_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace {

// Returns only at end of file or on an error, so every write end of the pipe must be closed first.
std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[65536];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

}  // namespace

ProgramRun RunProgram(const char *path, const std::vector<std::string> &args,
                      const std::string &input) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    // These pointers borrow from `path` and `args`; execv needs the closing null.
    std::vector<char *> argv{const_cast<char *>(path)};
    for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // A child still holding in[1] would never see its own input end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        execv(path, argv.data());
        // _exit skips the exit handlers and buffered output copied from the test process.
        _exit(127);
    }
    // With out[1] or err[1] left open here, ReadAll would never finish.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    std::thread writer([fd = in[1], &input] {
        std::size_t written = 0;
        while (written < input.size()) {
            const ssize_t put = write(fd, input.data() + written, input.size() - written);
            if (put <= 0) break;  // the program ended before reading everything
            written += static_cast<std::size_t>(put);
        }
        close(fd);
    });
    ProgramRun run;
    std::thread errReader([&run, fd = err[0]] { run.err = ReadAll(fd); });
    run.out = ReadAll(out[0]);
    writer.join();
    errReader.join();
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A program killed by signal 9 gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}
