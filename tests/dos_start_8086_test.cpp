// The .COM programs' start-up on a CPU older than a 386: no emulator here
// runs one, so each image is disassembled as 8086 code and every
// instruction that can run before the CPU test has let a 386 through (the
// code from the entry at 100h up to start_on_386, along every branch) must
// be one an 8086 knows. On an 8086, 186 or 286 the test ends the program
// there. VERPROBE.COM and VPWHY.COM share the start-up, but each is linked
// on its own, so each image is walked.
#include <stdio.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "case_directories.h"
#include "dos_tools.h"

namespace {

struct Instruction {
    std::vector<unsigned> bytes;
    std::string text;  // mnemonic and operands, as objdump prints them
};

// The image as 8086 code from start on, by address (the image is loaded
// at 100h).
std::map<unsigned, Instruction> disassemble_8086(const std::string &com, unsigned start = 0x100)
{
    std::map<unsigned, Instruction> code;
    std::istringstream lines(command_output(
        "'" OBJDUMP "' -D -b binary -m i8086 --adjust-vma=0x100 --insn-width=16 --start-address=" +
        std::to_string(start) + " '" + com + "'"));
    for (std::string line; std::getline(lines, line);) {
        // "   116:\t9c                   \tpushf"
        size_t colon = line.find(":\t");
        size_t tab = line.find('\t', colon + 2);
        if (colon == std::string::npos || tab == std::string::npos)
            continue;
        char *end;
        unsigned address = strtoul(line.c_str(), &end, 16);
        if (end != line.c_str() + colon)
            continue;
        Instruction insn;
        std::istringstream hex(line.substr(colon + 2, tab - colon - 2));
        for (unsigned byte; hex >> std::hex >> byte;)
            insn.bytes.push_back(byte);
        insn.text = line.substr(tab + 1);
        code[address] = insn;
    }
    return code;
}

bool is_prefix(unsigned byte)
{
    // lock, rep, repne and the segment overrides an 8086 has; 64h/65h
    // (FS, GS) and 66h/67h (operand and address size) are not among them.
    return byte == 0xf0 || byte == 0xf2 || byte == 0xf3 || byte == 0x26 || byte == 0x2e ||
           byte == 0x36 || byte == 0x3e;
}

unsigned opcode_of(const Instruction &insn)
{
    for (unsigned byte : insn.bytes) {
        if (!is_prefix(byte))
            return byte;
    }
    return 0x100;
}

// %eax ... %esp, but not the segment register %es.
bool names_32_bit_register(const std::string &text)
{
    for (const char *name : {"%eax", "%ebx", "%ecx", "%edx", "%esi", "%edi", "%ebp", "%esp"}) {
        if (text.find(name) != std::string::npos)
            return true;
    }
    return false;
}

// Why the instruction needs more than an 8086, or "" if it does not.
std::string beyond_8086(const Instruction &insn)
{
    unsigned op = opcode_of(insn);
    if (op == 0x66 || op == 0x67)
        return "operand- or address-size prefix (386)";
    if (op == 0x64 || op == 0x65)
        return "FS or GS (386)";
    if (op == 0x0f)
        return "two-byte opcode 0Fh (286 or later)";
    if ((op >= 0x60 && op <= 0x63) || (op >= 0x68 && op <= 0x6f) || op == 0xc0 ||
        op == 0xc1 || op == 0xc8 || op == 0xc9)
        return "push immediate, pusha, enter, shift by immediate or the like (186 or later)";
    if (op == 0xf1 || op == 0xd6 || op == 0x100)
        return "not an 8086 opcode";
    if (names_32_bit_register(insn.text) || insn.text.find("(bad)") != std::string::npos)
        return "a 32-bit register";
    return "";
}

// The target of a relative jump or call: objdump prints it as 0x<hex>.
unsigned branch_target(const Instruction &insn)
{
    size_t at = insn.text.find("0x");
    return at == std::string::npos ? 0 : strtoul(insn.text.c_str() + at, nullptr, 16);
}

struct Walk {
    std::set<unsigned> visited;
    std::vector<std::string> faults;
    bool reached_386_path = false;
    std::set<unsigned> opcodes;
};

// Every instruction reachable from the entries without passing stop_at.
// An int is taken to return (even the one that ends the program), so the
// walk goes on past it: it checks more than can run, never less.
Walk walk_from_entry(const std::map<unsigned, Instruction> &code, unsigned stop_at,
                     std::vector<unsigned> pending = {0x100})
{
    Walk walk;
    while (!pending.empty()) {
        unsigned address = pending.back();
        pending.pop_back();
        if (address == stop_at) {
            walk.reached_386_path = true;
            continue;
        }
        if (!walk.visited.insert(address).second)
            continue;
        auto found = code.find(address);
        char where[16];
        snprintf(where, sizeof where, "%04Xh: ", address);
        if (found == code.end()) {
            walk.faults.push_back(where + std::string("a jump into an instruction"));
            continue;
        }
        const Instruction &insn = found->second;
        unsigned op = opcode_of(insn);
        walk.opcodes.insert(op);
        std::string why = beyond_8086(insn);
        if (!why.empty()) {
            walk.faults.push_back(where + insn.text + ": " + why);
            continue;
        }
        unsigned next = address + static_cast<unsigned>(insn.bytes.size());
        bool conditional = (op >= 0x70 && op <= 0x7f) || (op >= 0xe0 && op <= 0xe3);
        if (conditional || op == 0xe8) {
            pending.push_back(branch_target(insn));
            pending.push_back(next);
        } else if (op == 0xeb || op == 0xe9) {
            pending.push_back(branch_target(insn));
        } else if (op == 0xc3 || op == 0xc2 || op == 0xcb || op == 0xca || op == 0xcf) {
            // returns: nowhere further in this image
        } else if (op == 0xea || (op == 0xff && insn.text.find('*') != std::string::npos)) {
            walk.faults.push_back(where + insn.text + ": a jump the walk cannot follow");
        } else {
            pending.push_back(next);
        }
    }
    return walk;
}

// The image com (linked as elf) runs only 8086 code before start_on_386.
void expect_8086_until_cpu_test(const char *com, const char *elf)
{
    long start_on_386 = elf_symbol(NM, elf, "start_on_386");
    ASSERT_GT(start_on_386, 0x100) << "no symbol start_on_386 in " << elf;
    std::map<unsigned, Instruction> code = disassemble_8086(com);
    ASSERT_FALSE(code.empty()) << "objdump gave nothing";

    Walk walk = walk_from_entry(code, static_cast<unsigned>(start_on_386));
    for (const std::string &fault : walk.faults)
        ADD_FAILURE() << com << ": " << fault;
    EXPECT_TRUE(walk.reached_386_path) << com << ": the 386 path is never reached";
    // The CPU test itself: FLAGS pushed and popped.
    EXPECT_TRUE(walk.opcodes.count(0x9c) && walk.opcodes.count(0x9d)) << com << ": no pushf/popf";
    // The check itself sees the 386 code right past the test.
    auto past = code.find(static_cast<unsigned>(start_on_386));
    int seen_386 = 0;
    for (int i = 0; i < 8 && past != code.end(); i++, ++past)
        seen_386 += beyond_8086(past->second) != "";
    EXPECT_GT(seen_386, 0) << com << ": no 386 instruction found past start_on_386";
}

TEST(DosStartUp, RunsOnly8086CodeUntilTheCpuTestHasPassed)
{
    expect_8086_until_cpu_test(VERPROBE_COM, VERPROBE_ELF);
    expect_8086_until_cpu_test(VPWHY_COM, VPWHY_ELF);
}

TEST(DosImage, VpwhyFitsIn8192Bytes)
{
    size_t size = read_file(VPWHY_COM).size();
    printf("VPWHY.COM: %zu bytes\n", size);
    EXPECT_GT(size, 0u);
    EXPECT_LE(size, 8192u);
}

TEST(DosImage, FitsIn1024Bytes)
{
    size_t size = read_file(VERPROBE_COM).size();
    printf("VERPROBE.COM: %zu bytes\n", size);
    EXPECT_GT(size, 0u);
    EXPECT_LE(size, 1024u);
}

}  // namespace

int main(int argc, char **argv)
{
    return run_tests_with_tools(argc, argv, {OBJDUMP, NM},
                                "objdump and nm (Debian package binutils)");
}
