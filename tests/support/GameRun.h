#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <utility>

namespace bf::test {

/// Runs the game binary with `arguments` (a shell command line, `environment` before it) and
/// returns its output (stdout and stderr) and exit code (-1 when it did not exit).
inline std::pair<std::string, int> RunGame(const std::string& arguments, const std::string& environment = "") {
    std::string command = environment + " " + std::string(BF_EXECUTABLE) + " " + arguments + " 2>&1";
    std::string out;
    int status = -1;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
            out.append(buffer.data(), n);
        status = ::pclose(pipe);
    }
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

} // namespace bf::test
