# nasm, the assembler of QUIMBEL.COM: sets NASM_EXECUTABLE and NASM_FOUND.
# -DCMAKE_DISABLE_FIND_PACKAGE_NASM=ON builds as if it were not installed.
find_program(NASM_EXECUTABLE nasm DOC "nasm, which assembles QUIMBEL.COM")
if(NASM_EXECUTABLE)
  execute_process(COMMAND ${NASM_EXECUTABLE} -v OUTPUT_VARIABLE nasm_version_text ERROR_QUIET)
  if(nasm_version_text MATCHES "version ([0-9][0-9.]*)")
    set(NASM_VERSION ${CMAKE_MATCH_1})
  endif()
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(NASM REQUIRED_VARS NASM_EXECUTABLE VERSION_VAR NASM_VERSION)
mark_as_advanced(NASM_EXECUTABLE)
