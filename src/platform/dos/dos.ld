/* A .COM built here: one flat image loaded at offset 100h of its segment.
 * The image is linked as ELF (so --gc-sections works) and then copied out
 * with objcopy -O binary. Linked with --orphan-handling=error: a section
 * this script does not place is a link error, never a silent addition. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start)

/* Room kept free below the stack pointer: the probe's own frames (its
 * 256-byte piece buffer among them, under 300 bytes in all) and what DOS
 * and interrupt handlers push on the program's stack. */
__stack_reserve = 1024;
/* The reader's one heap block. */
__reader_block_size = 512;

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.text.start))
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        __bss_end = .;
    }
    __heap_start = .;

    /* The smallest block, PSP included, that the start-up runs the probe
     * in: the image, its zeroed data and the stack reserve. In a smaller
     * one it ends at once; the heap refuses its block when the room left
     * between the image and the stack is short of it. */
    __min_block_paragraphs = (ABSOLUTE(__heap_start) + __stack_reserve + 15) / 16;
    /* The heap's block fits while the stack pointer stays this far above
     * it: the image, its zeroed data and the stack reserve below. */
    __heap_floor = ABSOLUTE(__heap_start) + __stack_reserve;
    ASSERT(ABSOLUTE(__heap_start) + __reader_block_size + __stack_reserve <= 0xfffe,
           "the image, its zeroed data, the reader's block and the stack reserve must fit in 64 KiB")

    /* A .COM has no start-up code to run constructors. */
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    ASSERT(SIZEOF(.init_array) == 0, "static constructors cannot run in a .COM")
    /* Nor a loader to fill in addresses: the sections ld makes for one
     * are placed here only to be found empty. */
    .got : { *(.got .got.plt .igot.plt) }
    .plt : { *(.plt .iplt) }
    .rel.dyn : { *(.rel.* .rela.*) }
    ASSERT(SIZEOF(.got) + SIZEOF(.plt) + SIZEOF(.rel.dyn) == 0,
           "a .COM has no global offset table, PLT or relocations to apply")

    /DISCARD/ : { *(.eh_frame .eh_frame_hdr .comment .note .note.*) }
}
