/* UPPERCHK.COM: the check of UPPERRUN.COM's hook. It clears every 32-bit
 * register, sets SI, DI and BP, opens a file that does not exist and ends
 * with errorlevel 1 when the call came back failed as DOS fails it (carry
 * set, AX = 2, file not found), with SI, DI and BP kept and bits 16-31 of
 * EAX, EBX, ECX, EDX, ESI, EDI and EBP each holding its pattern; else 0.
 * Run under UPPERRUN it must give 1, run alone 0. */
#include "upper_halves.h"

    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    .irp    reg, eax, ebx, ecx, edx, esi, edi, ebp
    xorl    %\reg, %\reg
    .endr
    movw    $0x5111, %si
    movw    $0xd111, %di
    movw    $0xb111, %bp
    movw    $0x3d00, %ax        /* open for reading */
    movw    $missing, %dx
    int     $0x21
    jnc     fail
    cmpw    $2, %ax
    jne     fail
    cmpw    $0x5111, %si
    jne     fail
    cmpw    $0xd111, %di
    jne     fail
    cmpw    $0xb111, %bp
    jne     fail
    .irp    reg, eax, ebx, ecx, edx, esi, edi, ebp
    shrl    $16, %\reg
    .endr
    cmpw    $UPPER_EAX, %ax
    jne     fail
    cmpw    $UPPER_EBX, %bx
    jne     fail
    cmpw    $UPPER_ECX, %cx
    jne     fail
    cmpw    $UPPER_EDX, %dx
    jne     fail
    cmpw    $UPPER_ESI, %si
    jne     fail
    cmpw    $UPPER_EDI, %di
    jne     fail
    cmpw    $UPPER_EBP, %bp
    jne     fail
    movw    $0x4c01, %ax
    int     $0x21
fail:
    movw    $0x4c00, %ax
    int     $0x21

missing:
    .asciz  "NO-SUCH.FIL"

    .section .note.GNU-stack, "", @progbits   /* no executable stack wanted */
