/* dos_int21: int 21h for the compiled code, called by dos_call
 * (dos_call.h) with a near call. DOS keeps only the 16-bit registers:
 * ESI, EDI and EBP are saved whole around the call, so that the compiled
 * code finds them as it left them. EAX, EBX, ECX and EDX are the call's,
 * taken by the caller as rewritten whole. The functions called here (3Dh,
 * 3Eh, 3Fh, 40h, 4300h, 4400h) keep DS and ES. Pops and ret leave the
 * flags as DOS returned them. */
    .code16
    .section .text.dos_int21, "ax"
    .globl dos_int21
dos_int21:
    pushl   %esi
    pushl   %edi
    pushl   %ebp
    int     $0x21
    popl    %ebp
    popl    %edi
    popl    %esi
    ret

    .section .note.GNU-stack, "", @progbits   /* no executable stack wanted */
