# The exec floor: a static x86-64 Linux program whose whole work is
# exit(0), with no C library. Starting it and reaping it is the least any
# program costs; the probe's start-up is measured against it.
    .globl _start
    .text
_start:
    movl $60, %eax      # exit
    xorl %edi, %edi     # status 0
    syscall
