/* A packed .COM: this stub, the image packed by com_pack, then the
 * decoder. The stub moves the stream and the decoder up, so that the stream
 * ends where the decoder, writing the image from 100h upwards, never
 * overtakes what it has still to read; the decoder then jumps to the
 * image's own start-up, which runs its CPU test as if DOS had loaded it.
 * All of it is 8086 code, and it writes nothing outside the memory block
 * DOS gave: in a block too small to unpack in, it ends the program at once
 * with errorlevel 0, as the start-up does. PACKED_STREAM and
 * PACKED_CONSTANTS name com_pack's outputs. */
#include PACKED_CONSTANTS
#include "stack_to_block_top.inc"
    .code16
    .section .text.start, "ax"
    .globl _start

/* Room kept below the stack pointer while unpacking, for interrupts. */
    .set    stack_room, 256
    .set    image_end, 0x100 + image_size
    .set    moved_stream, 0x100 + stream_top - (decoder - stream)
    .set    moved_decoder, 0x100 + stream_top
    .set    moved_end, moved_decoder + (decoder_end - decoder)

_start:
    /* The stack to the top of a block under 64 KiB, as the start-up does. */
    stack_to_block_top 1f
    cmpw    $moved_end + stack_room, %ax
    jae     1f
refuse:
    movw    $0x4c00, %ax
    int     $0x21
1:
    /* The stream and the decoder up, the last byte first: they overlap
     * their new place. */
    movw    $moved_end - 1, %di
    movw    $decoder_end - 1, %si
    movw    $decoder_end - stream, %cx
    std
    rep movsb
    cld
    movw    $moved_stream, %si
    movw    $image_end, %bx
    movw    $moved_decoder, %ax
    pushw   %ax
    ret                         /* to the moved decoder */

stream:
    .incbin PACKED_STREAM

/* Position-independent: it runs where the stub moved it. SI: the stream,
 * DI: the image, BX: the image's end, BP: the last offset, AL: the bits
 * not yet used, with a 1 below them (80h: none left). */
    .globl decoder
decoder:
    movw    $0x100, %di
    pushw   %di                 /* where the last ret goes: the start-up */
    movw    $1, %bp
    movb    $0x80, %al
literals:
    call    gamma
    rep movsb
    cmpw    %bx, %di
    jae     unpacked
    call    next_bit
    jc      new_offset
    call    gamma               /* at the last offset */
copy:
    pushw   %si
    movw    %di, %si
    subw    %bp, %si
    rep movsb                   /* byte by byte: an overlap repeats bytes */
    popw    %si
    cmpw    %bx, %di
    jae     unpacked
    call    next_bit
    jnc     literals
new_offset:
    call    gamma               /* the offset's high part, plus 1 */
    decw    %cx
    movb    $7, %dl             /* then its 7 low bits */
1:  call    next_bit
    adcw    %cx, %cx
    decb    %dl
    jnz     1b
    incw    %cx
    movw    %cx, %bp
    call    gamma               /* the length, less 1 */
    incw    %cx
    jmp     copy
unpacked:
    /* Each call's target back to its displacement (see com_pack). */
    movw    $0x100, %si
1:  leaw    6(%si), %ax         /* the address after a call here */
    cmpw    %bx, %ax
    ja      3f
    cmpw    $0xe866, (%si)      /* 66h E8h: calll */
    jne     2f
    subw    %ax, 2(%si)
    sbbw    $0, 4(%si)
    leaw    5(%si), %si
2:  incw    %si
    jmp     1b
3:  ret                         /* to 100h */

/* CX: an Elias-gamma number, its bits each after a 1, ended by a 0. */
gamma:
    movw    $1, %cx
1:  call    next_bit
    jnc     2f
    call    next_bit
    adcw    %cx, %cx
    jmp     1b
2:  ret

/* The carry: the next bit of the stream. */
next_bit:
    addb    %al, %al
    jnz     1f
    lodsb
    adcb    %al, %al
1:  ret
decoder_end:

    .section .note.GNU-stack, "", @progbits   /* no executable stack wanted */
