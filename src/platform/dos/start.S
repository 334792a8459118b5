/* Start-up of the .COM: DOS loads the image at CS:0100h with CS = DS = ES
 * = SS and SP at the top of the memory it gave. The compiled code is
 * 32-bit code run in 16-bit mode (g++ -m16): it addresses locals through
 * the full ESP and returns with retl, so ESP's upper half is cleared and
 * the entry is called with calll. */
    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    cld                         /* string operations run upwards */
    movzwl  %sp, %esp           /* push/pop use SP, locals use ESP */
    movw    $__bss_start, %di   /* memory after the image is not zeroed */
    movw    $__bss_end, %cx
    subw    %di, %cx
    xorb    %al, %al
    rep stosb
    calll   _ZN8verprobe17run_version_probeEv   /* verprobe::run_version_probe() */
    movb    $0x4c, %ah          /* terminate with return code AL */
    int     $0x21

    .section .note.GNU-stack, "", @progbits   /* no executable stack wanted */
