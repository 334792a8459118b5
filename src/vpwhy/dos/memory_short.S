/* VPWHY.COM's line for a memory block too small to run in, written by the
 * start-up (start.S) through int 21h 09h, which ends at the '$'. Placed
 * with the start-up, near the image's start: in a block that ends right
 * after the image, the stack frame of that call lands on the image's last
 * bytes. */
    .section .text.start, "ax"
    .globl  memory_short_line
memory_short_line:
    .ascii  "not enough memory\r\n$"

    .section .note.GNU-stack, "", @progbits   /* no executable stack wanted */
