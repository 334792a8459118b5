/* What UPPERRUN.COM's int 21h hook puts in bits 16-31 of each register
 * it hands back: a pattern of its own for each, none of them 0, so that
 * neither an address nor a count nor a difference of two of them passes
 * for a clean value. Shared by the hook and its check (UPPERCHK.COM). */
#ifndef VERPROBE_TESTS_UPPER_HALVES_H
#define VERPROBE_TESTS_UPPER_HALVES_H

#define UPPER_EAX 0xa51e
#define UPPER_EBX 0xb52d
#define UPPER_ECX 0xc53c
#define UPPER_EDX 0xd54b
#define UPPER_ESI 0xe55a
#define UPPER_EDI 0xf569
#define UPPER_EBP 0x8578

#endif
