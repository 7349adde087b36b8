# The Linux programs for the PS/2 itself: static i386 ELFs that need no
# library, with their own start-up and system calls (src/linux/i386/). They
# run on a 386SX and on any kernel from Linux 1.0 on: no instruction newer
# than the 386, and only system calls whose numbers never changed.
include(cmake/freestanding-i386.cmake)

#   quimbel_library_free_program(name source...)
# The front end, the library-free process layer and the given sources, with
# the flags that make such a program.
function(quimbel_library_free_program name)
  add_executable(${name} ${QUIMBEL_FRONT_SOURCES} src/unix/output.cpp
    src/unix/i386/start.S src/linux/i386/process.cpp ${ARGN})
  quimbel_freestanding_i386(${name})
endfunction()

quimbel_library_free_program(quimbel
  src/board/ports_x86.cpp src/linux/refusal.cpp src/unix/port_refusal.cpp src/linux/errno_words.cpp src/linux/claim_ports.cpp src/linux/i386/port_access.cpp)
# The same front end against the software board, which reads its power-on
# values from the environment the start-up found.
quimbel_library_free_program(quimbel-emulated
  src/emulated/board_model.cpp src/linux/i386/environment.cpp)
