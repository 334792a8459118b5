/* CRITRUN.COM's interrupt code: an int 21h hook that plays DOS's part on a
 * disk error, and the launcher's own critical-error handler.
 *
 * The hook counts every screen write (02h, 09h, 40h to handle 1 or 2) and
 * every DOS call made from inside a critical-error handler. On the chosen
 * call (function crit_match_ah, CX = crit_match_cx unless that is FFFFh,
 * the crit_countdown-th such call) it does not pass the call on: like DOS
 * on a disk error, it keeps the caller's registers on the caller's stack
 * (AX on top, ES at the bottom, above the int 21h frame), calls the
 * current INT 24h vector with AH = crit_flags, AL = the drive, DI = the
 * error and BP:SI = a device header, and records the answer. Fail makes
 * the call return with the carry set and AX = 15h (drive not ready);
 * Abort ends the program with errorlevel 0, as DOS does; any other answer
 * is recorded and the call fails as for Fail (the test fails on it, and
 * nothing hangs). */
    .code16
    .section .text.crit_hooks, "ax"
    .globl crit_int21_hook
crit_int21_hook:
    cmpb    $0, %cs:crit_in_handler
    je      1f
    incw    %cs:crit_dos_calls_in_handler
1:
    cmpb    $0x02, %ah
    je      2f
    cmpb    $0x09, %ah
    je      2f
    cmpb    $0x40, %ah
    jne     3f
    cmpw    $1, %bx
    je      2f
    cmpw    $2, %bx
    jne     3f
2:
    incw    %cs:crit_screen_writes
3:
    cmpb    %cs:crit_match_ah, %ah
    jne     chain
    cmpw    $0xffff, %cs:crit_match_cx
    je      4f
    cmpw    %cs:crit_match_cx, %cx
    jne     chain
4:
    decw    %cs:crit_countdown
    jz      inject
chain:
    ljmp    *%cs:crit_old_int21

inject:
    incw    %cs:crit_injected
    pushw   %es                 /* the caller's registers, as DOS keeps them */
    pushw   %ds
    pushw   %bp
    pushw   %di
    pushw   %si
    pushw   %dx
    pushw   %cx
    pushw   %bx
    pushw   %ax
    movb    %cs:crit_flags, %ah
    movb    $2, %al             /* drive C: */
    movw    $2, %di             /* drive not ready */
    movw    %cs, %bp
    movw    $crit_device_header, %si
    movw    %sp, %cs:crit_sp_before
    movb    $1, %cs:crit_in_handler
    int     $0x24               /* whatever handler is installed now */
    movb    $0, %cs:crit_in_handler
    movb    %al, %cs:crit_answer

    /* The handler must keep SS, SP, DS, ES, BX, CX and DX. */
    cmpw    %sp, %cs:crit_sp_before
    jne     5f
    movw    %sp, %bp
    cmpw    2(%bp), %bx
    jne     5f
    cmpw    4(%bp), %cx
    jne     5f
    cmpw    6(%bp), %dx
    jne     5f
    movw    %ds, %di
    cmpw    14(%bp), %di
    jne     5f
    movw    %es, %di
    cmpw    16(%bp), %di
    je      6f
5:
    incw    %cs:crit_clobbered
    movw    %cs:crit_sp_before, %sp
6:
    /* Is the INT 24h vector the launcher's own at the answer? */
    xorw    %di, %di
    movw    %di, %ds
    cmpw    $crit_own_int24, 0x90
    jne     7f
    movw    %cs, %di
    cmpw    %di, 0x92
    jne     7f
    movb    $1, %cs:crit_own_vector_at_answer
7:
    popw    %ax
    popw    %bx
    popw    %cx
    popw    %dx
    popw    %si
    popw    %di
    popw    %bp
    popw    %ds
    popw    %es
    cmpb    $2, %cs:crit_answer
    jne     8f
    movw    $0x4c00, %ax        /* Abort: the program ends, errorlevel 0 */
    int     $0x21
8:
    movw    $0x15, %ax          /* the call fails: drive not ready */
    sti
    stc
    lret    $2                  /* the caller's flags dropped, CF kept */

/* The launcher's own handler: reached only when the program left the
 * vector as it found it, i.e. a real DOS would have shown its prompt. */
    .globl crit_own_int24
crit_own_int24:
    incw    %cs:crit_own_reached
    movb    $3, %al             /* Fail, so that the run goes on */
    iret

/* A block device's header, for BP:SI: no next driver, attribute 0. */
crit_device_header:
    .word   0xffff, 0xffff, 0x0000, 0, 0
    .byte   1
    .ascii  "\0\0\0\0\0\0\0"

    .section .bss.crit_hooks, "aw", @nobits
    .globl crit_old_int21, crit_match_ah, crit_match_cx, crit_countdown
    .globl crit_flags, crit_injected, crit_answer, crit_screen_writes
    .globl crit_dos_calls_in_handler, crit_own_reached, crit_clobbered
    .globl crit_own_vector_at_answer
crit_old_int21:             .long 0
crit_match_cx:              .word 0
crit_countdown:             .word 0
crit_injected:              .word 0
crit_screen_writes:         .word 0
crit_dos_calls_in_handler:  .word 0
crit_own_reached:           .word 0
crit_clobbered:             .word 0
crit_sp_before:             .word 0
crit_match_ah:              .byte 0
crit_flags:                 .byte 0
crit_answer:                .byte 0
crit_in_handler:            .byte 0
crit_own_vector_at_answer:  .byte 0

    .section .note.GNU-stack, "", @progbits   /* no executable stack wanted */
