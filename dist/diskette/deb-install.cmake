# Run by cpack (dist/diskette/deb-config.cmake): the build's install rules,
# stripped as CPACK_STRIP_FILES asks, into cpack's staging tree, which cpack
# hands over as DESTDIR.
set(strip)
if(CPACK_STRIP_FILES)
  set(strip --strip)
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${CPACK_QUIMBEL_BUILD_DIR}"
    --prefix "${CPACK_PACKAGING_INSTALL_PREFIX}" ${strip}
  COMMAND_ERROR_IS_FATAL ANY)
