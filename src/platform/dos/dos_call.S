/* dos_int21: int 21h for the compiled code, called by dos_call
 * (dos_call.h) with a near call. DOS keeps only the 16-bit registers, and
 * a few of its functions (59h) change SI, DI, BP, DS and ES as well: ESI,
 * EDI and EBP are saved whole around the call, and DS and ES, so that the
 * compiled code finds them as it left them. EAX, EBX, ECX and EDX are the
 * call's, taken by the caller as rewritten whole. Pops and ret leave the
 * flags as DOS returned them. */
    .code16
    .section .text.dos_int21, "ax"
    .globl dos_int21
dos_int21:
    pushl   %esi
    pushl   %edi
    pushl   %ebp
    pushw   %ds
    pushw   %es
    int     $0x21
    popw    %es
    popw    %ds
    popl    %ebp
    popl    %edi
    popl    %esi
    ret

    .section .note.GNU-stack, "", @progbits   /* no executable stack wanted */
