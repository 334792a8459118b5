/* UPPERRUN.COM's int 21h hook. A call from the program it runs (any code
 * segment but the launcher's own) is passed on to DOS as an int 21h would
 * pass it, and handed back with bits 16-31 of EAX, EBX, ECX, EDX, ESI, EDI
 * and EBP set to the patterns of tests/upper_halves.h: DOS promises only
 * the 16-bit registers, and a 386-aware resident program, cache or kernel
 * may hand back the upper halves changed. The low halves and the flags
 * stay as DOS left them. The launcher's own calls go straight through. */
#include "upper_halves.h"

    .code16
    .section .text.upper_hook, "ax"
    .globl upper_int21_hook
upper_int21_hook:
    pushw   %bp
    movw    %sp, %bp
    pushw   %ax
    movw    %cs, %ax
    cmpw    %ax, 4(%bp)         /* the caller's CS, above its IP */
    popw    %ax
    popw    %bp
    jne     1f
    ljmp    *%cs:upper_old_int21
1:
    pushf                       /* a frame as the caller's int 21h made */
    lcall   *%cs:upper_old_int21
    pushf                       /* DOS's flags, for the caller */
    .irp    reg, eax, ebx, ecx, edx, esi, edi, ebp
    rorl    $16, %\reg
    .endr
    movw    $UPPER_EAX, %ax
    movw    $UPPER_EBX, %bx
    movw    $UPPER_ECX, %cx
    movw    $UPPER_EDX, %dx
    movw    $UPPER_ESI, %si
    movw    $UPPER_EDI, %di
    movw    $UPPER_EBP, %bp
    .irp    reg, eax, ebx, ecx, edx, esi, edi, ebp
    rorl    $16, %\reg
    .endr
    popf
    sti                         /* as the caller's own flags had it */
    lret    $2                  /* the caller's flags dropped, DOS's kept */

    .section .bss.upper_hook, "aw", @nobits
    .globl upper_old_int21
upper_old_int21:
    .long   0

    .section .note.GNU-stack, "", @progbits   /* no executable stack wanted */
