// ChildProcess: runs tests of the current program in a child process of their own folder and
// environment, for what a process fixes at its start (the search path, the program's folder).
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

inline std::filesystem::path CurrentProgram() {
    return std::filesystem::read_symlink("/proc/self/exe");
}

// Runs `program` with "--gtest_filter=<filter>" in `folder`, with this process's environment plus the
// extra "NAME=value" entries. Returns the child's exit code, or -1 when it could not be started or did
// not exit by itself.
inline int RunTestsInChild(const std::filesystem::path& program, const std::string& filter,
                           const std::filesystem::path& folder, const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program.string(), filterArgument = "--gtest_filter=" + filter;
    char* argv[] = {path.data(), filterArgument.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t child = 0;
    int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A fresh folder under the system's temporary folder, named after the purpose and this process.
inline std::filesystem::path FreshTemporaryFolder(const std::string& purpose) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("nadrix-" + purpose + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
