#!/bin/sh
# no_newer_than_386.sh OBJDUMP CXX PROGRAM...
# Fails if the code of any PROGRAM holds an instruction or a register that
# the 386 does not have. First it shows that it can fail: each fixture line,
# assembled on its own with CXX -m32, must be caught.
set -eu
objdump=$1 cxx=$2
shift 2

# 486: bswap cmpxchg xadd invd wbinvd invlpg. Pentium: cpuid rdtsc rdmsr
# wrmsr rsm cmpxchg8b. Pentium Pro: cmov fcmov fcomi fucomi rdpmc sysenter
# sysexit, and the long nops (nopw, nopl, endbr32) that a 386 traps on.
# Later: syscall, sysret, the fences, MMX and SSE.
mnemonics='cmov[a-z]*|fcmov[a-z]*|bswap|cmpxchg[0-9a-z]*|xadd[bwl]?|invd|wbinvd|invlpg|cpuid|rdtscp?|rdmsr|wrmsr|rsm|fu?comip?|rdpmc|sysenter|sysexit|syscall|sysret[lq]?|nop[wl]|endbr32|[lms]fence|clflush[a-z]*|prefetch[a-z0-9]*|fxsave|fxrstor|fisttp[a-z]*|popcnt[a-z]*|lzcnt[a-z]*|tzcnt[a-z]*|movbe[a-z]*|crc32[a-z]*|rdrand|rdseed'
pattern="[[:space:]]($mnemonics)([[:space:]]|$)|%[xyz]?mm[0-9]"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One instruction a line: its address, a tab and the instruction.
instructions() {
	"$objdump" -d --no-show-raw-insn "$1" | awk -F'\t' '$1 ~ /^ *[0-9a-f]+:$/ && NF >= 2 { print $1 "\t" $2 }'
}

status=0
while IFS= read -r line; do
	printf '%s\n' "$line" >"$work/fixture.s"
	"$cxx" -m32 -c -x assembler -o "$work/fixture.o" "$work/fixture.s"
	if ! instructions "$work/fixture.o" | grep -Eq "$pattern"; then
		echo "FAIL not caught: $line"
		status=1
	fi
done <<'EOF'
cmovne %eax,%ebx
fcmovb %st(1),%st
bswap %eax
lock cmpxchg %ebx,(%eax)
cmpxchg8b (%eax)
xadd %eax,(%ebx)
invlpg (%eax)
wbinvd
cpuid
rdtsc
fcomi %st(1),%st
fucomip %st(1),%st
sysenter
syscall
nopl 0(%eax)
nopw 0(%eax,%eax,1)
endbr32
lfence
movd %eax,%mm0
movd %eax,%xmm0
vmovdqu (%eax),%ymm1
popcnt %eax,%ebx
EOF

for program in "$@"; do
	instructions "$program" >"$work/program"
	if [ ! -s "$work/program" ]; then
		echo "FAIL no instructions in $program"
		status=1
		continue
	fi
	if grep -E "$pattern" "$work/program"; then
		echo "FAIL $program holds what a 386 does not have (above)"
		status=1
	fi
	echo "$(wc -l <"$work/program") instructions in $program"
done
exit $status
