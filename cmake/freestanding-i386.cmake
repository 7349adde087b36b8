# The flags of the i386 programs that need no library, for Linux
# (cmake/linux-i386.cmake) and NetBSD (cmake/netbsd-i386.cmake): static,
# with their own start-up and system calls, and no instruction newer than
# the 386.
enable_language(ASM)

#   quimbel_freestanding_i386(target)
function(quimbel_freestanding_i386 name)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE
    -m32 -march=i386
    # Nothing here keeps the stack 16-byte aligned, and nothing needs it to be.
    -mpreferred-stack-boundary=2
    -ffreestanding -fno-stack-protector -fno-pie -Os -fomit-frame-pointer
    -fno-asynchronous-unwind-tables -fno-unwind-tables
    -ffunction-sections -fdata-sections -fno-ident
    $<$<COMPILE_LANGUAGE:CXX>:${QUIMBEL_WARNINGS} -fno-exceptions -fno-rtti>)
  target_link_options(${name} PRIVATE
    -m32 -nostdlib -static -no-pie
    -Wl,--gc-sections -Wl,--build-id=none
    # Code and constants share one page-aligned segment: no padding pages.
    -Wl,-z,noseparate-code -Wl,-z,noexecstack -Wl,-z,norelro)
endfunction()
