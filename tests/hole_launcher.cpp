// HOLERUN <hole bytes> <program>: runs a DOS program in a hole of memory
// directly below a guard block filled with a pattern, and reports on one
// line what the program left there.
//
// It takes a block of the hole's size and the guard right above it, then
// every other piece of free memory, so that the hole, once given back, is
// the only free memory left: DOS places the program's environment at its
// bottom and the program in the rest, its block ending at the guard's
// header. After the run, every byte of the guard that a program could
// reach through its own segment (64 KiB from its PSP) and the guard's
// header are compared with what was there; the six bytes at PSP:FFFAh to
// PSP:FFFFh are reported apart, as some loaders write there whatever the
// block's size.
//
// Output: "HOLE <bytes>", then "LOADFAIL <DOS error>" or "PSP <segment>
// BLOCK <bytes> LEVEL <errorlevel> WINDOW <the six bytes>", then
// "OUTSIDE <bytes changed elsewhere>", with "AT +<offset>" of the first one
// from the guard's header. A setup it cannot make gives "SETUP <what>".
#include "dos_launcher.h"

using namespace launcher;

namespace {

// A program's segment reaches 64 KiB from its PSP, which lies below the
// guard: one paragraph more than 64 KiB covers it from any PSP.
const uint16_t kGuardParagraphs = 0x1001;
const uint32_t kWindowStart = 0xfffa, kWindowSize = 6;

// --- DOS services -------------------------------------------------------

// 48h: a block of the given paragraphs, or 0 with *largest the most DOS has.
uint16_t allocate(uint16_t paragraphs, uint16_t *largest)
{
    uint16_t ax = 0x4800, bx = paragraphs;
    bool carry;
    asm volatile("int $0x21" : "+a"(ax), "+b"(bx), "=@ccc"(carry) : : "memory");
    *largest = bx;
    return carry ? 0 : ax;
}

// 49h: gives a block back.
void release(uint16_t segment)
{
    uint16_t ax = 0x4900;
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tint $0x21\n\tpopw %%es"
                 : "+a"(ax) : "r"(segment) : "memory", "cc");
}

// --- Memory by linear address, through FS (the compiled code keeps DS = ES)

uint8_t peek(uint32_t linear)
{
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
                 : "=q"(value)
                 : "r"(static_cast<uint16_t>(linear >> 4)), "r"(linear & 15)
                 : "memory");
    return value;
}

void poke(uint32_t linear, uint8_t value)
{
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%1)"
                 :
                 : "r"(static_cast<uint16_t>(linear >> 4)), "r"(linear & 15), "q"(value)
                 : "memory");
}

uint16_t peek_word(uint32_t linear)
{
    return static_cast<uint16_t>(peek(linear) | peek(linear + 1) << 8);
}

// Differs from byte to byte and from one 256-byte run to the next, so that
// neither a stray zero nor a copied run of the guard passes for it.
uint8_t guard_pattern(uint32_t linear)
{
    return static_cast<uint8_t>(linear ^ (linear >> 8) ^ 0xa5);
}

char program[80];

// "<hole bytes> <program>": false when either is missing.
bool parse_arguments(uint32_t *hole_bytes)
{
    char number[12];
    if (!next_argument(number, sizeof number))
        return false;
    *hole_bytes = 0;
    for (const char *p = number; *p != '\0'; p++) {
        if (*p < '0' || *p > '9')
            return false;
        *hole_bytes = *hole_bytes * 10 + (*p - '0');
    }
    return next_argument(program, sizeof program);
}

// --- The run ------------------------------------------------------------

// Takes every piece of free memory left, so that DOS has no other choice.
void take_all_free_memory()
{
    for (int i = 0; i < 64; i++) {
        uint16_t largest;
        allocate(0xffff, &largest);
        if (largest == 0 || allocate(largest, &largest) == 0)
            return;
    }
}

struct Layout {
    uint16_t hole;       // the hole's first segment (its header lies below)
    uint16_t guard_mcb;  // the guard's header: the program's block ends here
    uint8_t saved_mcb[16];
};

uint32_t guard_start(const Layout &layout) { return uint32_t(layout.guard_mcb) << 4; }
uint32_t guard_end(const Layout &layout)
{
    return guard_start(layout) + (uint32_t(kGuardParagraphs) + 1) * 16;
}

// The expected byte at a linear address of the guard, header included.
uint8_t guard_byte(const Layout &layout, uint32_t linear)
{
    uint32_t from_header = linear - guard_start(layout);
    return from_header < 16 ? layout.saved_mcb[from_header] : guard_pattern(linear);
}

const char *make_layout(uint16_t hole_paragraphs, Layout *layout)
{
    uint16_t largest;
    layout->hole = allocate(hole_paragraphs, &largest);
    if (layout->hole == 0)
        return "NOHOLE";
    uint16_t guard = allocate(kGuardParagraphs, &largest);
    if (guard == 0)
        return "NOGUARD";
    layout->guard_mcb = static_cast<uint16_t>(guard - 1);
    if (layout->guard_mcb != layout->hole + hole_paragraphs)
        return "GUARDNOTABOVE";
    take_all_free_memory();
    for (uint32_t a = uint32_t(layout->hole) << 4; a < guard_start(*layout); a++)
        poke(a, 0);  // no stale PSP from an earlier run
    for (int i = 0; i < 16; i++)
        layout->saved_mcb[i] = peek(guard_start(*layout) + i);
    for (uint32_t a = guard_start(*layout) + 16; a < guard_end(*layout); a++)
        poke(a, guard_pattern(a));
    release(layout->hole);
    return nullptr;
}

// The program's PSP: the paragraph of the hole that starts with int 20h
// and names the guard's header as the end of its block; 0 if none does.
uint16_t find_child_psp(const Layout &layout)
{
    for (uint16_t segment = layout.hole; segment < layout.guard_mcb; segment++) {
        uint32_t at = uint32_t(segment) << 4;
        if (peek_word(at) == 0x20cd && peek_word(at + 2) == layout.guard_mcb)
            return segment;
    }
    return 0;
}

bool in_window(uint16_t child_psp, uint32_t linear)
{
    return child_psp != 0 && linear - (uint32_t(child_psp) << 4) - kWindowStart < kWindowSize;
}

void report_run(const Layout &layout, uint16_t child_psp)
{
    put_field("PSP", child_psp, 16, 4);
    put_field("BLOCK", uint32_t(layout.guard_mcb - child_psp) * 16);
    put_field("LEVEL", child_errorlevel());
    put(" WINDOW ");
    for (uint32_t i = 0; i < kWindowSize; i++)
        put_number(peek((uint32_t(child_psp) << 4) + kWindowStart + i), 16, 2);
}

void report_guard(const Layout &layout, uint16_t child_psp)
{
    uint32_t changed = 0, first = 0;
    for (uint32_t a = guard_start(layout); a < guard_end(layout); a++) {
        if (peek(a) == guard_byte(layout, a) || in_window(child_psp, a))
            continue;
        if (changed++ == 0)
            first = a - guard_start(layout);
    }
    put_field("OUTSIDE", changed);
    if (changed != 0)
        put_field("AT", first, 16, 4);
}

}  // namespace

uint8_t launcher_main()
{
    uint32_t hole_bytes;
    put("HOLE");
    if (!parse_arguments(&hole_bytes))
        return setup_failed("USAGE");
    put(" ");
    put_number(hole_bytes, 10, 1);
    Layout layout;
    const char *failure = make_layout(static_cast<uint16_t>(hole_bytes / 16), &layout);
    if (failure != nullptr)
        return setup_failed(failure);

    uint16_t error = run_program(program);
    uint16_t child_psp = 0;
    if (error != 0) {
        put_field("LOADFAIL", error);
    } else {
        child_psp = find_child_psp(layout);
        if (child_psp == 0)
            return setup_failed("NOPSP");
        report_run(layout, child_psp);
    }
    report_guard(layout, child_psp);
    return finish_line(0);
}
