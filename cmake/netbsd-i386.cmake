# quimbel for NetBSD/i386, built here with the host's gcc: the same front
# end and register sequence, NetBSD's own system calls (src/netbsd/), and
# what it shares with the Linux layers (src/unix/): the output, the port
# refusal and the i386 start-up, since NetBSD leaves argc, argv and the
# environment on the stack as Linux does. BUILD/netbsd/quimbel.
include(cmake/freestanding-i386.cmake)

add_executable(quimbel-netbsd ${QUIMBEL_FRONT_SOURCES} src/board/ports_x86.cpp
  src/unix/i386/start.S src/unix/output.cpp src/unix/port_refusal.cpp
  src/netbsd/i386/ident.S src/netbsd/i386/process.cpp
  src/netbsd/claim_ports.cpp src/netbsd/refusal.cpp src/netbsd/errno_words.cpp)
quimbel_freestanding_i386(quimbel-netbsd)
set_target_properties(quimbel-netbsd PROPERTIES
  OUTPUT_NAME quimbel RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/netbsd)
