/* CRITRUN.COM's interrupt code: an int 21h hook that plays DOS's part on a
 * disk error, and the launcher's own critical-error handler, which stands
 * for the command interpreter's "Abort, Retry, Fail?" prompt.
 *
 * The hook counts every screen write (02h, 09h, 40h to handle 1 or 2). On
 * the chosen call (function crit_match_ah, CX = crit_match_cx unless that
 * is FFFFh, the crit_countdown-th such call) it does what DOS does on a
 * disk error: it keeps the caller's registers on the caller's stack (AX on
 * top, ES at the bottom, above the int 21h frame), calls the current INT
 * 24h vector with AH = crit_flags, AL = the drive, DI = the error and
 * BP:SI = a device header, and records the answer. Retry passes the call
 * on to DOS as it came, as DOS does it again; Abort ends the program with
 * errorlevel 0, as DOS does; Fail, and any other answer (recorded, so that
 * the test fails on it and nothing hangs), makes the call return with the
 * carry set and AX = 15h (drive not ready). */
    .code16
    .section .text.crit_hooks, "ax"
    .globl crit_int21_hook
crit_int21_hook:
    cmpb    $0x02, %ah
    je      1f
    cmpb    $0x09, %ah
    je      1f
    cmpb    $0x40, %ah
    jne     2f
    cmpw    $1, %bx
    je      1f
    cmpw    $2, %bx
    jne     2f
1:
    incw    %cs:crit_screen_writes
2:
    cmpb    %cs:crit_match_ah, %ah
    jne     chain
    cmpw    $0xffff, %cs:crit_match_cx
    je      3f
    cmpw    %cs:crit_match_cx, %cx
    jne     chain
3:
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
    int     $0x24               /* whatever handler is installed now */
    movb    %al, %cs:crit_answer
    popw    %ax
    popw    %bx
    popw    %cx
    popw    %dx
    popw    %si
    popw    %di
    popw    %bp
    popw    %ds
    popw    %es
    cmpb    $1, %cs:crit_answer
    je      chain               /* Retry: DOS does the call again */
    cmpb    $2, %cs:crit_answer
    jne     4f
    movw    $0x4c00, %ax        /* Abort: the program ends, errorlevel 0 */
    int     $0x21
4:
    movw    $0x15, %ax          /* the call fails: drive not ready */
    sti
    stc
    lret    $2                  /* the caller's flags dropped, CF kept */

/* The launcher's own handler, the prompt's stand-in: counts that it was
 * reached and answers as the run was told. */
    .globl crit_own_int24
crit_own_int24:
    incw    %cs:crit_own_reached
    movb    %cs:crit_own_answer, %al
    iret

/* A block device's header, for BP:SI: no next driver, attribute 0. */
crit_device_header:
    .word   0xffff, 0xffff, 0x0000, 0, 0
    .byte   1
    .ascii  "\0\0\0\0\0\0\0"

    .section .bss.crit_hooks, "aw", @nobits
    .globl crit_old_int21, crit_match_ah, crit_match_cx, crit_countdown
    .globl crit_flags, crit_injected, crit_answer, crit_screen_writes
    .globl crit_own_reached, crit_own_answer
crit_old_int21:             .long 0
crit_match_cx:              .word 0
crit_countdown:             .word 0
crit_injected:              .word 0
crit_screen_writes:         .word 0
crit_own_reached:           .word 0
crit_match_ah:              .byte 0
crit_flags:                 .byte 0
crit_answer:                .byte 0
crit_own_answer:            .byte 0

    .section .note.GNU-stack, "", @progbits   /* no executable stack wanted */
