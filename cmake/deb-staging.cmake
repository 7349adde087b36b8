# Run by cpack once the files are staged: compresses the man pages and adds
# /usr/share/doc/quimbel/{copyright,changelog.gz}, as Debian policy asks, and
# lintian's overrides where the build has any.
set(root "${CPACK_TEMPORARY_DIRECTORY}/usr")

file(GLOB_RECURSE man_pages "${root}/share/man/*.[1-9]")
foreach(page ${man_pages})
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_QUIMBEL_PACKAGING_DIR}/copyright" "${doc}/copyright")
configure_file("${CPACK_QUIMBEL_PACKAGING_DIR}/changelog.in" "${doc}/changelog" @ONLY)
execute_process(COMMAND gzip -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
if(CPACK_QUIMBEL_LINTIAN_OVERRIDES)
  file(MAKE_DIRECTORY "${root}/share/lintian/overrides")
  file(COPY_FILE "${CPACK_QUIMBEL_LINTIAN_OVERRIDES}" "${root}/share/lintian/overrides/${CPACK_PACKAGE_NAME}")
endif()
file(CHMOD_RECURSE "${root}/share" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
