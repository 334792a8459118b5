// CRITRUN <call> <n> <dos> <program>: runs a DOS program while playing
// DOS's part on a disk error, and reports on one line what the program's
// critical-error handling did.
//
// <call> picks the call that meets the error: O an open (3Dh), R a
// 512-byte read (3Fh), L a one-byte read (3Fh), C a close (3Eh), N none;
// <n> which of them (1 the first). <dos> gives the flags the handler sees:
// 3 (DOS 3.0 and later) allows Fail, Retry and Ignore; 2 (DOS 2.x) allows
// none of them, as DOS 2.x marks none. The launcher installs a handler of
// its own first: a real DOS would have shown its prompt wherever that one
// is reached. See tests/critical_error_hooks.S for the hook.
//
// Output: "CRIT <call> <n> <dos>", then "LOADFAIL <DOS error>" or "LEVEL
// <errorlevel> INJECTED <errors made> ANSWER <the handler's AL, 255 for
// none> OWN <times the launcher's handler was reached> VECTOR <1: the
// launcher's INT 24h vector is back after the run> ANSWERVEC <1: it was
// back already when the handler answered> WRITES <screen writes> DOSCALLS
// <DOS calls from inside the handler> CLOBBERED <answers that changed a
// register DOS needs kept>". A setup it cannot make gives "SETUP <what>".
#include "dos_launcher.h"

using namespace launcher;

extern "C" {
void crit_int21_hook();
void crit_own_int24();
extern uint32_t crit_old_int21;
extern uint8_t crit_match_ah, crit_flags, crit_answer, crit_own_vector_at_answer;
extern uint16_t crit_match_cx, crit_countdown, crit_injected, crit_screen_writes;
extern uint16_t crit_dos_calls_in_handler, crit_own_reached, crit_clobbered;
}

namespace {

const uint8_t kFailRetryIgnoreAllowed = 0x38;
const uint8_t kDataAreaRead = 0x06;  // area 11b, bit 0 clear: a read

// Arms the hook for the n-th call of the kind named; false if unknown.
bool arm(char call, uint16_t n, char dos)
{
    crit_match_cx = 0xffff;
    switch (call) {
    case 'O': crit_match_ah = 0x3d; break;
    case 'R': crit_match_ah = 0x3f; crit_match_cx = 512; break;
    case 'L': crit_match_ah = 0x3f; crit_match_cx = 1; break;
    case 'C': crit_match_ah = 0x3e; break;
    case 'N': crit_match_ah = 0xff; n = 0; break;  // 0: never counts down to it
    default: return false;
    }
    crit_countdown = n;
    crit_flags = kDataAreaRead | (dos == '2' ? 0 : kFailRetryIgnoreAllowed);
    crit_answer = 0xff;
    return dos == '2' || dos == '3';
}

uint16_t parse_count(const char *digits)
{
    uint16_t n = 0;
    for (; *digits >= '0' && *digits <= '9'; digits++)
        n = static_cast<uint16_t>(n * 10 + (*digits - '0'));
    return n;
}

void report_run()
{
    uint32_t own = own_address(crit_own_int24);
    put_field("LEVEL", child_errorlevel());
    put_field("INJECTED", crit_injected);
    put_field("ANSWER", crit_answer);
    put_field("OWN", crit_own_reached);
    put_field("VECTOR", get_vector(0x24) == own);
    put_field("ANSWERVEC", crit_own_vector_at_answer);
    put_field("WRITES", crit_screen_writes);
    put_field("DOSCALLS", crit_dos_calls_in_handler);
    put_field("CLOBBERED", crit_clobbered);
}

}  // namespace

uint8_t launcher_main()
{
    char call[4], count[8], dos[4], program[80];
    put("CRIT");
    if (!next_argument(call, sizeof call) || !next_argument(count, sizeof count) ||
        !next_argument(dos, sizeof dos) || !next_argument(program, sizeof program))
        return setup_failed("USAGE");
    put(" ");
    put(call);
    put(" ");
    put(count);
    put(" ");
    put(dos);
    if (!arm(call[0], parse_count(count), dos[0]))
        return setup_failed("USAGE");

    set_vector(0x24, own_address(crit_own_int24));
    crit_old_int21 = get_vector(0x21);
    set_vector(0x21, own_address(crit_int21_hook));
    uint16_t error = run_program(program);
    set_vector(0x21, crit_old_int21);
    if (error != 0)
        put_field("LOADFAIL", error);
    else
        report_run();
    return finish_line(0);
}
