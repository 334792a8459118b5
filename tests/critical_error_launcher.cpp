// CRITRUN <call> <n> <dos> <answer> <program>: runs a DOS program while
// playing DOS's part on a disk error, with a critical-error handler of its
// own that stands for the command interpreter's prompt, and reports on one
// line what came of it.
//
// <call> picks the call that meets the error: O an open (3Dh), R a
// 512-byte read (3Fh), L a one-byte read (3Fh), C a close (3Eh), N none;
// <n> which of them (1 the first). <dos> gives the flags the handler sees:
// 3 (DOS 3.0 and later) allows Fail, Retry and Ignore; 2 (DOS 2.x) marks
// none of them, and knows no Fail. <answer> is what the launcher's handler
// answers, as a user at the prompt would: R Retry (the call then goes to
// DOS and succeeds), F Fail (DOS 3 flags only). See
// tests/critical_error_hooks.S for the hook.
//
// Output: "CRIT <call> <n> <dos> <answer>", then "LOADFAIL <DOS error>" or
// "LEVEL <errorlevel> INJECTED <errors made> ANSWER <the answer DOS got,
// 255 for none> OWN <times the launcher's handler was reached> VECTOR <1:
// the launcher's INT 24h vector is in place after the run> WRITES <screen
// writes>". A setup it cannot make gives "SETUP <what>".
#include "dos_launcher.h"

using namespace launcher;

extern "C" {
void crit_int21_hook();
void crit_own_int24();
extern uint32_t crit_old_int21;
extern uint8_t crit_match_ah, crit_flags, crit_answer, crit_own_answer;
extern uint16_t crit_match_cx, crit_countdown, crit_injected, crit_screen_writes;
extern uint16_t crit_own_reached;
}

namespace {

const uint8_t kFailRetryIgnoreAllowed = 0x38;
const uint8_t kDataAreaRead = 0x06;  // area 11b, bit 0 clear: a read
const uint8_t kRetry = 1, kFail = 3;

// Arms the hook and the handler for the n-th call of the kind named;
// false if the arguments make no run.
bool arm(char call, uint16_t n, char dos, char answer)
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
    crit_own_answer = answer == 'F' ? kFail : kRetry;
    return (dos == '2' && answer == 'R') || (dos == '3' && (answer == 'R' || answer == 'F'));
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
    put_field("LEVEL", child_errorlevel());
    put_field("INJECTED", crit_injected);
    put_field("ANSWER", crit_answer);
    put_field("OWN", crit_own_reached);
    put_field("VECTOR", get_vector(0x24) == own_address(crit_own_int24));
    put_field("WRITES", crit_screen_writes);
}

}  // namespace

uint8_t launcher_main()
{
    char call[4], count[8], dos[4], answer[4], program[80];
    put("CRIT");
    if (!next_argument(call, sizeof call) || !next_argument(count, sizeof count) ||
        !next_argument(dos, sizeof dos) || !next_argument(answer, sizeof answer) ||
        !next_argument(program, sizeof program))
        return setup_failed("USAGE");
    const char *words[] = {call, count, dos, answer};
    for (const char *word : words) {
        put(" ");
        put(word);
    }
    if (!arm(call[0], parse_count(count), dos[0], answer[0]))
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
