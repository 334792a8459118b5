/* The program's own critical-error handler (INT 24h), so that a disk error
 * (a drive not ready, a bad sector, a network drive gone) never reaches
 * the command interpreter's "Abort, Retry, Fail?" prompt: it writes
 * nothing, waits for nothing and calls no DOS function.
 *
 * DOS 3.0 and later mark Fail as allowed (AH bit 3), and Fail makes the
 * int 21h call that met the error return with the carry set, as any other
 * failure. DOS 2.x knows no Fail: it takes every answer but Retry and
 * Abort as Ignore, which hands the program data that was never read.
 * There the handler answers Abort, which ends the program at once with
 * errorlevel 0 (DOS 2.x stores no exit code for it, so the parent's
 * 4Dh call finds the 0 its last 4Dh call left). DOS 2.x's abort does not
 * put back the INT 24h vector saved in the PSP, so the handler puts it
 * back itself first; later DOS versions do the same again, harmlessly.
 *
 * install_critical_error_handler is called by a start-up with DS = CS,
 * after its CPU test (a near call from 16-bit code; AX and DX change). */
    .code16
    .section .text.critical_error, "ax"
    .globl install_critical_error_handler
install_critical_error_handler:
    movw    $0x2524, %ax        /* set the INT 24h vector to DS:DX */
    movw    $critical_error_handler, %dx
    int     $0x21
    ret

/* On entry AH holds the error's flags; the answer goes back in AL. DS,
 * ES, BX, CX, DX, SS and SP must come back unchanged. A .COM's CS is its
 * PSP's segment. */
critical_error_handler:
    movb    $3, %al             /* Fail */
    testb   $0x08, %ah          /* Fail allowed: DOS 3.0 or later */
    jnz     1f
    pushw   %ds
    pushw   %bx
    xorw    %bx, %bx
    movw    %bx, %ds            /* the vector table, at 0000h */
    movw    %cs:0x12, %bx       /* PSP 12h: the INT 24h vector at load */
    movw    %bx, 0x90
    movw    %cs:0x14, %bx
    movw    %bx, 0x92
    popw    %bx
    popw    %ds
    movb    $2, %al             /* Abort */
1:
    iret

    .section .note.GNU-stack, "", @progbits   /* no executable stack wanted */
