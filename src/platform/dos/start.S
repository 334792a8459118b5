/* Start-up of the .COM: DOS loads the image at CS:0100h with CS = DS = ES
 * = SS. Everything up to start_on_386 is 8086 code: it keeps the stack
 * inside the memory block DOS gave, and ends the program at once, with
 * errorlevel 0, on a CPU older than a 386 or in a block too small for the
 * image and the stack reserve (a program built with MEMORY_SHORT_LINE
 * writes that line for the latter). The compiled code that follows it is
 * 32-bit code run in 16-bit mode (g++ -m16): it addresses locals through
 * the full ESP and returns with retl, so ESP's upper half is cleared and
 * the entry is called with calll. Shared by every .COM built here: each program's
 * main.cpp defines program_main, which gives the errorlevel. No handler of
 * the program's own for Ctrl-Break or for disk errors (INT 23h, INT 24h):
 * DOS's usual handling applies to both. Neither int 21h here returns, so
 * neither needs dos_call (dos_call.h). */
    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    /* PSP offset 2 holds the segment just past the block DOS gave. Under
     * 64 KiB the block ends below SP = FFFEh (where some loaders leave it
     * whatever the block's size): the stack goes to the block's top. */
    movw    2, %dx
    movw    %cs, %ax
    subw    %ax, %dx            /* DX: the block's size in paragraphs */
    cmpw    $0x1000, %dx
    jae     1f
    movw    %dx, %ax
    movb    $4, %cl
    shlw    %cl, %ax
    movw    %ax, %sp
1:
    /* FLAGS bits 12-15 are stuck at 1 on an 8086 or 186, and cannot be
     * set in real mode on a 286. */
    pushf                       /* the caller's flags, restored below */
    pushf
    popw    %ax
    andb    $0x0f, %ah          /* try to clear bits 12-15 */
    pushw   %ax
    popf
    pushf
    popw    %bx
    orb     $0xf0, %ah          /* try to set them */
    pushw   %ax
    popf
    pushf
    popw    %ax
    popf
    andb    $0xf0, %bh
    cmpb    $0xf0, %bh
    je      refuse              /* 8086 or 186 */
    testb   $0xf0, %ah
    jz      refuse              /* 286 */
    cmpw    $__min_block_paragraphs, %dx
    jae     start_on_386
#ifdef MEMORY_SHORT_LINE
    /* A block too small: a program built with a line to say so (ending
     * in '$', written by 09h; VPWHY.COM's) says it; the probe, nothing. */
    movw    $MEMORY_SHORT_LINE, %dx
    movb    $0x09, %ah
    int     $0x21
#endif
refuse:
    /* Errorlevel 0, the answer for a file that cannot be read. The exit's
     * own stack frame lands inside the block. Kept right above
     * start_on_386, so that falling through reaches nothing else. */
    movw    $0x4c00, %ax
    int     $0x21

start_on_386:
    cld                         /* string operations run upwards */
    movzwl  %sp, %esp           /* push/pop use SP, locals use ESP */
    movw    $__bss_start, %di   /* memory after the image is not zeroed */
    movw    $__bss_end, %cx
    subw    %di, %cx
    xorb    %al, %al
    rep stosb
    calll   program_main        /* the status in AL */
    movb    $0x4c, %ah          /* terminate with return code AL */
    int     $0x21

    .section .note.GNU-stack, "", @progbits   /* no executable stack wanted */
