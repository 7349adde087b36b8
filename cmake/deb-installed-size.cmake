# Run by cpack once it made the package (CPACK_POST_BUILD_SCRIPTS): its
# Installed-Size worked out from its files, so that it is the same on every
# file system cpack stages on (cmake/deb-installed-size.py).
if(NOT CPACK_QUIMBEL_PYTHON3)
  message(FATAL_ERROR "quimbel: python3 is missing (Debian package python3): the package's Installed-Size "
    "is set from its files by cmake/deb-installed-size.py")
endif()
execute_process(COMMAND "${CPACK_QUIMBEL_PYTHON3}" "${CMAKE_CURRENT_LIST_DIR}/deb-installed-size.py"
  ${CPACK_PACKAGE_FILES} COMMAND_ERROR_IS_FATAL ANY)
