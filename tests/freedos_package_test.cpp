// The FreeDOS package, VERPROBE.ZIP, as the package target makes it: first
// checked by the rules FreeDOS's installers apply (the zip's name and its
// APPINFO\<name>.LSM compared without case, every path 8.3, each entry
// stored or deflated, the LSM's fields and CR LF line ends), then installed
// as they install it (unpacked under a %DOSDIR% tree) and run under DOSBox
// on the shared end-to-end table from a batch file whose PATH holds only
// %DOSDIR%\BIN.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "case_directories.h"
#include "dos_tools.h"
#include "end_to_end_cases.h"

namespace {

struct ZipEntry {
    std::string name;
    unsigned method;
};

unsigned little_endian(const std::string &bytes, size_t at, int size)
{
    unsigned value = 0;
    for (int i = size - 1; i >= 0; i--)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The entries of a zip's central directory, as the installers list them;
// empty if there is none.
std::vector<ZipEntry> zip_entries(const std::string &zip)
{
    std::vector<ZipEntry> entries;
    size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos || end + 22 > zip.size())
        return entries;
    size_t at = little_endian(zip, end + 16, 4);
    for (unsigned n = little_endian(zip, end + 10, 2); n > 0; n--) {
        if (at + 46 > zip.size() || zip.compare(at, 4, "PK\x01\x02") != 0)
            return {};
        unsigned name_length = little_endian(zip, at + 28, 2);
        entries.push_back({zip.substr(at + 46, name_length), little_endian(zip, at + 10, 2)});
        at += 46 + name_length + little_endian(zip, at + 30, 2) + little_endian(zip, at + 32, 2);
    }
    return entries;
}

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(toupper(c)); });
    return text;
}

// A DOS 8.3 name in upper case: 1-8 characters, then maybe a dot and 1-3.
bool is_upper_8_3(const std::string &name)
{
    static const std::string allowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&'()-@^_`{}~";
    size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3 ||
        (dot != std::string::npos && extension.empty()))
        return false;
    return (base + extension).find_first_not_of(allowed) == std::string::npos;
}

// Why a path in the package breaks the installers' rules, or "".
std::string path_fault(const std::string &path)
{
    std::istringstream parts(path.back() == '/' ? path.substr(0, path.size() - 1) : path);
    for (std::string part; std::getline(parts, part, '/');) {
        if (!is_upper_8_3(part))
            return "\"" + part + "\" is not an upper-case 8.3 name";
    }
    return "";
}

// Lines that each end in CR LF, with no other CR and nothing after the last.
bool is_crlf_text(const std::string &bytes)
{
    size_t line_feeds = 0;
    for (size_t at = 0; (at = bytes.find('\n', at)) != std::string::npos; at++) {
        if (at == 0 || bytes[at - 1] != '\r')
            return false;
        line_feeds++;
    }
    return line_feeds > 0 && bytes.back() == '\n' &&
           static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\r')) == line_feeds;
}

// The LSM's fields by name, between its first line Begin3 and its last
// line End; *fault says what is wrong when anything is.
std::map<std::string, std::string> lsm_fields(const std::string &lsm, std::string *fault)
{
    std::map<std::string, std::string> fields;
    if (!is_crlf_text(lsm)) {
        *fault = "not CR LF text";
        return fields;
    }
    std::vector<std::string> lines;
    std::istringstream text(lsm);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line.substr(0, line.size() - 1));
    if (lines.size() < 2 || lines.front() != "Begin3" || lines.back() != "End") {
        *fault = "not between Begin3 and End";
        return fields;
    }
    for (size_t i = 1; i + 1 < lines.size(); i++) {
        size_t colon = lines[i].find(':');
        if (colon == std::string::npos) {
            *fault = "a line with no field name: " + lines[i];
            return fields;
        }
        std::string value = lines[i].substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        fields[lines[i].substr(0, colon)] = value;
    }
    return fields;
}

// Makes the packages with the package target's configuration, the
// External generator only (the FreeDOS package); the output directory.
std::string make_freedos_package(const std::string &root)
{
    std::string out = root + "/out";
    std::string command = "'" CPACK "' --config '" CPACK_CONFIG "' -G External -B '" + out +
                          "' > '" + root + "/cpack.log' 2>&1";
    EXPECT_EQ(system(command.c_str()), 0) << "cpack failed; see " << root << "/cpack.log";
    return out;
}

const std::set<std::string> kPackageFiles = {
    "APPINFO/VERPROBE.LSM", "BIN/VERPROBE.COM", "BIN/VPWHY.COM", "DOC/VERPROBE/VERPROBE.TXT",
    "DOC/VERPROBE/LICENSE.TXT", "SOURCE/VERPROBE/SOURCES.ZIP"};

TEST(FreedosPackage, FollowsTheInstallersRules)
{
    std::string root = make_temp_dir("verprobe-freedos");
    std::string out = make_freedos_package(root);
    std::string zip = read_file(out + "/VERPROBE.ZIP");
    ASSERT_FALSE(zip.empty()) << "no VERPROBE.ZIP in " << out;

    std::set<std::string> files;
    std::map<std::string, std::string> by_upper_name;
    for (const ZipEntry &entry : zip_entries(zip)) {
        printf("%-28s method %u\n", entry.name.c_str(), entry.method);
        EXPECT_TRUE(entry.method == 0 || entry.method == 8)
            << entry.name << ": compression method " << entry.method << ", not stored or deflated";
        EXPECT_EQ(path_fault(entry.name), "") << entry.name;
        EXPECT_TRUE(by_upper_name.emplace(upper(entry.name), entry.name).second)
            << entry.name << " differs from another entry by case alone";
        if (entry.name.back() != '/')
            files.insert(entry.name);
    }
    EXPECT_EQ(files, kPackageFiles);
    // The installers find the description as APPINFO\<zip's name>.LSM.
    EXPECT_EQ(by_upper_name.count("APPINFO/VERPROBE.LSM"), 1u);

    std::string unpacked = root + "/unpacked";
    ASSERT_EQ(system(("unzip -q '" + out + "/VERPROBE.ZIP' -d '" + unpacked + "'").c_str()), 0);
    std::string fault;
    std::map<std::string, std::string> lsm =
        lsm_fields(read_file(unpacked + "/APPINFO/VERPROBE.LSM"), &fault);
    EXPECT_EQ(fault, "");
    for (const char *field : {"Title", "Version", "Entered-date", "Description", "Keywords",
                              "Author", "Maintained-by", "Primary-site", "Platforms",
                              "Copying-policy"})
        EXPECT_NE(lsm[field], "") << "the LSM has no " << field;
    EXPECT_EQ(lsm["Version"], PROJECT_VERSION);
    EXPECT_EQ(lsm["Platforms"], "DOS (386 or later)");
    EXPECT_EQ(lsm["Title"], "VERPROBE");
    EXPECT_EQ(lsm.size(), 10u) << "a field other than the ten expected";

    EXPECT_EQ(read_file(unpacked + "/BIN/VERPROBE.COM"), read_file(VERPROBE_COM));
    for (const char *text : {"/DOC/VERPROBE/VERPROBE.TXT", "/DOC/VERPROBE/LICENSE.TXT"})
        EXPECT_TRUE(is_crlf_text(read_file(unpacked + text))) << text << " is not CR LF text";
    // The sources: the tree the package was made from, build trees left out.
    std::set<std::string> sources;
    for (const ZipEntry &entry : zip_entries(read_file(unpacked + "/SOURCE/VERPROBE/SOURCES.ZIP")))
        sources.insert(entry.name);
    for (const char *source : {"CMakeLists.txt", "LICENSE", "src/version_probe.cpp",
                               "src/platform/dos/dos_call.S", "doc/verprobe.1",
                               "packaging/freedos/VERPROBE.LSM.in"})
        EXPECT_EQ(sources.count(source), 1u) << "SOURCES.ZIP lacks " << source;
    for (const std::string &source : sources)
        EXPECT_NE(source.compare(0, 5, "build"), 0) << "SOURCES.ZIP holds " << source;
    if (!testing::Test::HasFailure())
        remove_dir(root);
}

// The rules themselves reject what the installers would.
TEST(FreedosPackage, RulesRejectWhatTheInstallersReject)
{
    EXPECT_EQ(path_fault("DOC/VERPROBE/"), "");
    EXPECT_EQ(path_fault("BIN/VERPROBE.COM"), "");
    for (const char *path : {"BIN/verprobe.com", "DOC/VERPROBE/LICENSE.TEXT",
                             "SOURCE/VERPROBE/SOURCECODE.ZIP", "DOC/VER PROBE/A.TXT",
                             "APPINFO/.LSM", "BIN/VERPROBE."})
        EXPECT_NE(path_fault(path), "") << path;
    for (const char *lsm : {"Begin3\nTitle: X\r\nEnd\r\n", "Title: X\r\nEnd\r\n",
                            "Begin3\r\nTitle: X\r\nEnd", "Begin3\r\nTitle X\r\nEnd\r\n",
                            "Begin3\r\nTitle: X\r\r\nEnd\r\n"}) {
        std::string fault;
        lsm_fields(lsm, &fault);
        EXPECT_NE(fault, "") << lsm;
    }
}

// Installed as the installers install it, and found on the PATH.
TEST(FreedosPackage, InstalledUnderDosdirRunsFromThePath)
{
    std::string staging = make_temp_dir("verprobe-freedos");
    std::string out = make_freedos_package(staging);
    std::string root = make_temp_dir("verprobe-freedos-run");
    ASSERT_EQ(system(("unzip -q '" + out + "/VERPROBE.ZIP' -d '" + root + "/FDOS'").c_str()), 0);
    // VERPROBE.COM is not copied in: it is found through the PATH alone.
    expect_table_under_emulator({
        "dos",
        {{"CHECK14.BAT", CHECK14_BAT}},
        "VERPROBE",
        "Z:\\COMMAND.COM /C {top}CHECK14.BAT",
        {"GAME.CON is not version 1.4.\r\n", "GAME.CON declares version 1.4.\r\n"},
        "SET DOSDIR=C:\\FDOS\r\nPATH %DOSDIR%\\BIN\r\n",
        root,
    });
    if (!testing::Test::HasFailure())
        remove_dir(staging);
}

}  // namespace

int main(int argc, char **argv)
{
    return run_tests_with_tools(argc, argv, {CPACK, "unzip"},
                                "cpack (Debian package cmake) and unzip (Debian package unzip)");
}
