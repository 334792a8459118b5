#include "case_directories.h"

#include <dirent.h>
#include <errno.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

// What an entry is, without opening anything but regular files and
// directories: a FIFO would block a reader, and a link to a device could
// be endless.
static std::string describe(const std::string &path, const struct stat &st)
{
    if (S_ISREG(st.st_mode))
        return read_file(path);
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        ssize_t n = readlink(path.c_str(), target, sizeof target);
        return "<link to " + std::string(target, n > 0 ? n : 0) + ">";
    }
    if (S_ISFIFO(st.st_mode))
        return "<fifo>";
    if (S_ISSOCK(st.st_mode))
        return "<socket>";
    return "<special>";
}

DirectorySnapshot snapshot(const std::string &dir)
{
    DirectorySnapshot entries;
    DIR *d = opendir(dir.c_str());
    if (d == nullptr)
        return entries;
    for (dirent *e; (e = readdir(d)) != nullptr;) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = dir + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) {
            entries[name] = "<gone>";
        } else if (S_ISDIR(st.st_mode)) {
            entries[name] = "<dir>";
            for (const auto &inner : snapshot(path))
                entries[name + "/" + inner.first] = inner.second;
        } else {
            entries[name] = describe(path, st);
        }
    }
    closedir(d);
    return entries;
}

bool program_on_path(const std::string &program)
{
    if (program.empty())
        return false;
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0;
    const char *path = getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

std::string read_file(const std::string &path)
{
    std::ostringstream bytes;
    std::ifstream in(path, std::ios::binary);
    if (in)
        bytes << in.rdbuf();
    return bytes.str();
}

void write_file(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

void lay_out_cases(const std::string &root, const std::vector<EndToEndCase> &cases)
{
    mkdir((root + "/C").c_str(), 0755);
    for (const EndToEndCase &c : cases) {
        std::string dir = root + "/C/" + c.name;
        mkdir(dir.c_str(), 0755);
        if (c.stored_as_directory)
            mkdir((dir + "/" + c.stored_name).c_str(), 0755);
        else if (!c.stored_name.empty())
            write_file(dir + "/" + c.stored_name, c.bytes);
    }
}

std::string command_output(const std::string &command)
{
    std::string output;
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, n);
    pclose(pipe);
    return output;
}

std::string EmulatedRun::output(const std::string &name) const
{
    return read_file(root + "/OUT/" + name + ".TXT");
}

std::string EmulatedRun::errors(const std::string &name) const
{
    return read_file(root + "/ERR/" + name + ".TXT");
}

EmulatedRun run_emulated(const std::string &system, const std::string &root,
                         const std::map<std::string, std::string> &programs,
                         const std::vector<EmulatedCase> &cases, int timeout_seconds,
                         int top_level, const std::string &tracer)
{
    std::string lines;
    for (const EmulatedCase &c : cases)
        lines += c.name + " " + c.directory + " " + c.command + "\n";
    write_file(root + "/CASES", lines);
    std::string command = tracer + " bash '" VERPROBE_BATCH_RUN "' -t " + std::to_string(timeout_seconds) +
                          " -l " + std::to_string(top_level) + " " + system + " '" + root + "'";
    for (const auto &program : programs)
        command += " '" + program.first + "=" + program.second + "'";
    command += " 2> '" + root + "/batch-run.err'; echo \"EXIT $?\"";

    EmulatedRun run;
    run.root = root;
    std::istringstream lines_out(command_output(command));
    for (std::string name; lines_out >> name;) {
        int value = -1;
        lines_out >> value;
        if (name == "EXIT")
            run.runner_status = value;
        else
            run.levels[name] = value;
    }
    run.messages = read_file(root + "/batch-run.err");
    return run;
}

void expect_table_under_emulator(const TableUnderEmulator &t)
{
    const std::vector<EndToEndCase> &cases = end_to_end_cases();
    std::string root = t.root.empty() ? make_temp_dir("verprobe-" + t.system) : t.root;
    lay_out_cases(root, cases);
    if (!t.setup.empty())
        write_file(root + "/SETUP", t.setup);
    const DirectorySnapshot before = snapshot(root + "/C");
    std::vector<EmulatedCase> runs;
    for (const EndToEndCase &c : cases)
        runs.push_back({c.name, c.name, t.probe + (c.arguments.empty() ? "" : " " + c.arguments)});
    runs.push_back({"SAMPLE0", "STOPFRST", t.sample});
    runs.push_back({"SAMPLE1", "CRLF", t.sample});

    EmulatedRun run = run_emulated(t.system, root, t.programs, runs, 300);
    if (run.runner_status == 77) {
        remove_dir(root);
        GTEST_SKIP() << run.messages;
    }
    EXPECT_EQ(run.runner_status, 0) << run.messages;
    EXPECT_EQ(run.levels.size(), runs.size());
    for (const EndToEndCase &c : cases) {
        auto found = run.levels.find(c.name);
        if (found == run.levels.end()) {
            ADD_FAILURE() << c.name << " was not run";
            continue;
        }
        EXPECT_EQ(found->second, c.status) << c.name;
        EXPECT_EQ(run.output(c.name), "") << c.name << ": the probe wrote to its output";
        EXPECT_EQ(run.errors(c.name), "") << c.name << ": the probe wrote to its errors";
    }
    EXPECT_EQ(snapshot(root + "/C"), before) << "a case directory changed";
    for (int status : {0, 1})
        EXPECT_EQ(run.output("SAMPLE" + std::to_string(status)), t.sample_output[status]);
    if (!testing::Test::HasFailure())
        remove_dir(root);
}

std::string make_temp_dir(const std::string &prefix)
{
    const char *tmpdir = getenv("TMPDIR");
    std::string pattern = std::string(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp") +
                          "/" + prefix + "-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) {
        ADD_FAILURE() << "cannot make a directory like " << pattern << ": " << strerror(errno);
        return "";
    }
    return pattern;
}

static int remove_entry(const char *path, const struct stat *, int, struct FTW *)
{
    if (remove(path) != 0) {
        ADD_FAILURE() << "cannot remove " << path << ": " << strerror(errno);
        return -1;
    }
    return 0;
}

void remove_dir(const std::string &dir)
{
    // Depth first, and links removed as links, never followed.
    if (!dir.empty())
        nftw(dir.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}
