/* Start-up of the DOS tests' launchers (HOLERUN.COM, CRITRUN.COM,
 * UPPERRUN.COM; they run on a 386 or later, as DOSBox is): it keeps only
 * the block the linker script asks for, image and stack reserve, with the
 * stack at its top, and gives the rest of its memory back to DOS, for the
 * program it runs. */
    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    cld
    movw    $__min_block_paragraphs, %bx
    movw    %bx, %ax
    shlw    $4, %ax
    movw    %ax, %sp            /* below the new top before it shrinks */
    movzwl  %sp, %esp
    movb    $0x4a, %ah          /* resize the block at ES = PSP to BX */
    int     $0x21
    movw    $0x4cff, %ax        /* errorlevel 255 if it could not */
    jc      1f
    movw    $__bss_start, %di
    movw    $__bss_end, %cx
    subw    %di, %cx
    xorb    %al, %al
    rep stosb
    calll   launcher_main
    movb    $0x4c, %ah          /* terminate with return code AL */
1:
    int     $0x21

/* uint16_t launcher_exec(const char *program, const ExecBlock *block), with
 * the arguments in AX and DX (-mregparm): int 21h 4B00h, load and run.
 * 0 once the program has ended, else DOS's error code. Some DOS versions
 * keep nothing but CS:IP across it: the stack and every register the
 * compiled code relies on are restored from CS. */
    .section .text.launcher_exec, "ax"
    .globl launcher_exec
launcher_exec:
    pushl   %ebp
    pushl   %ebx
    pushl   %esi
    pushl   %edi
    pushw   %ds
    pushw   %es
    movl    %esp, %cs:saved_esp
    movw    %dx, %bx            /* ES:BX: the parameter block */
    movw    %ax, %dx            /* DS:DX: the program's name */
    movw    $0x4b00, %ax
    int     $0x21
    movw    %cs, %bx            /* moves keep the carry flag */
    movw    %bx, %ss
    movl    %cs:saved_esp, %esp
    popw    %es
    popw    %ds
    popl    %edi
    popl    %esi
    popl    %ebx
    popl    %ebp
    jc      1f
    xorw    %ax, %ax
1:
    movzwl  %ax, %eax
    retl

    .section .bss.launcher_exec, "aw", @nobits
saved_esp:
    .long   0

    .section .note.GNU-stack, "", @progbits   /* no executable stack wanted */
