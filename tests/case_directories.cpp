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
    mkdir((root + "/OUT").c_str(), 0755);
    for (const EndToEndCase &c : cases) {
        std::string dir = root + "/C/" + c.name;
        mkdir(dir.c_str(), 0755);
        if (c.stored_as_directory)
            mkdir((dir + "/" + c.stored_name).c_str(), 0755);
        else if (!c.stored_name.empty())
            write_file(dir + "/" + c.stored_name, c.bytes);
    }
}

std::string batch_file(const std::vector<EndToEndCase> &cases,
                       const std::string &root, const std::string &program,
                       bool errors_too)
{
    const std::string results = " >> " + root + "RESULTS.TXT\r\n";
    std::string text = "@ECHO OFF\r\n";
    int label = 0;
    for (const EndToEndCase &c : cases) {
        std::string next = "NEXT" + std::to_string(++label);
        text += "CD " + root + "C\\" + c.name + "\r\n";
        text += program + (c.arguments.empty() ? "" : " " + c.arguments) +
                " >> " + root + "OUT\\" + c.name + ".TXT" + (errors_too ? " 2>&1" : "") +
                "\r\n";
        // IF ERRORLEVEL n holds for n and above: test from the top down.
        for (int level = 2; level >= 1; level--) {
            std::string l = std::to_string(level);
            text += "IF ERRORLEVEL " + l + " ECHO " + c.name + " " + l + results;
            text += "IF ERRORLEVEL " + l + " GOTO " + next + "\r\n";
        }
        text += "ECHO " + c.name + " 0" + results;
        text += ":" + next + "\r\n";
    }
    text += "CD " + root + "\r\n";
    text += "ECHO DONE" + results;
    return text;
}

BatchResults read_results(const std::string &root)
{
    BatchResults results;
    std::istringstream lines(read_file(root + "/RESULTS.TXT"));
    std::string name;
    while (lines >> name) {
        if (name == "DONE") {
            results.done = true;
            continue;
        }
        int status = -1;
        lines >> status;
        results.statuses[name] = status;
    }
    return results;
}

BatchRun prepare_batch_run(const std::string &prefix,
                           const std::vector<EndToEndCase> &cases,
                           const std::map<std::string, std::string> &files,
                           const std::string &batch_name,
                           const std::string &batch_text)
{
    BatchRun run;
    run.root = make_temp_dir(prefix);
    for (const auto &file : files)
        write_file(run.root + "/" + file.first, read_file(file.second));
    lay_out_cases(run.root, cases);
    write_file(run.root + "/" + batch_name, batch_text);
    run.cases_before = snapshot(run.root + "/C");
    return run;
}

void check_batch_run(const BatchRun &run, const std::vector<EndToEndCase> &cases,
                     const std::string &sample_output)
{
    BatchResults results = read_results(run.root);
    EXPECT_TRUE(results.done) << "the batch file did not run to its end";
    EXPECT_EQ(results.statuses.size(), cases.size());
    for (const EndToEndCase &c : cases) {
        auto found = results.statuses.find(c.name);
        if (found == results.statuses.end()) {
            ADD_FAILURE() << c.name << " was not run";
            continue;
        }
        EXPECT_EQ(found->second, c.status) << c.name;
        EXPECT_EQ(read_file(run.root + "/OUT/" + c.name + ".TXT"), "")
            << c.name << ": the probe wrote to its output";
    }
    EXPECT_EQ(snapshot(run.root + "/C"), run.cases_before) << "a case directory changed";
    EXPECT_EQ(read_file(run.root + "/SAMPLE.TXT"), sample_output);
    if (!testing::Test::HasFailure())
        remove_dir(run.root);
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
