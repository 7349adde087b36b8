# The hardware build for the PS/2 itself: a static i386 ELF that needs no
# library, with its own start-up and system calls (src/linux/i386/). It runs
# on a 386SX and on any kernel from Linux 1.0 on: no instruction newer than
# the 386, and only system calls whose numbers never changed.
enable_language(ASM)

add_executable(quimbel ${QUIMBEL_FRONT_SOURCES}
  src/board/ports_x86.cpp src/linux/output.cpp src/linux/refusal.cpp
  src/linux/claim_ports.cpp src/linux/i386/start.S src/linux/i386/process.cpp src/linux/i386/port_access.cpp)
target_include_directories(quimbel PRIVATE src)
target_compile_options(quimbel PRIVATE
  -m32 -march=i386
  # Nothing here keeps the stack 16-byte aligned, and nothing needs it to be.
  -mpreferred-stack-boundary=2
  -ffreestanding -fno-stack-protector -fno-pie -Os -fomit-frame-pointer
  -fno-asynchronous-unwind-tables -fno-unwind-tables
  -ffunction-sections -fdata-sections -fno-ident
  $<$<COMPILE_LANGUAGE:CXX>:${QUIMBEL_WARNINGS} -fno-exceptions -fno-rtti>)
target_link_options(quimbel PRIVATE
  -m32 -nostdlib -static -no-pie
  -Wl,--gc-sections -Wl,--build-id=none
  # Code and constants share one page-aligned segment: no padding pages.
  -Wl,-z,noseparate-code -Wl,-z,noexecstack -Wl,-z,norelro)
