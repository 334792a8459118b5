// UPPERRUN <program> [<arguments>]: runs a DOS program with its arguments
// while every int 21h call it makes comes back with bits 16-31 of EAX,
// EBX, ECX, EDX, ESI, EDI and EBP changed (tests/upper_halves_hook.S). The
// program's output is its own (it inherits the launcher's handles); the
// launcher prints nothing and ends with the program's errorlevel. A run it
// cannot make prints "UPPERRUN ..." and ends with errorlevel 255.
#include "dos_launcher.h"

using namespace launcher;

extern "C" {
void upper_int21_hook();
extern uint32_t upper_old_int21;
}

uint8_t launcher_main()
{
    char program[80], tail[128];
    if (!next_argument(program, sizeof program)) {
        put("UPPERRUN USAGE");
        return finish_line(0xff);
    }
    rest_of_command_line(tail, sizeof tail);
    upper_old_int21 = get_vector(0x21);
    set_vector(0x21, own_address(upper_int21_hook));
    uint16_t error = run_program(program, tail);
    set_vector(0x21, upper_old_int21);
    if (error != 0) {
        put("UPPERRUN");
        put_field("LOADFAIL", error);
        return finish_line(0xff);
    }
    return child_errorlevel();
}
