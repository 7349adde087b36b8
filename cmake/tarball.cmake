# quimbel_tarball(TARGET NAME TITLE PROGRAM [FILE...]): NAME.tar.gz in the
# build directory, one directory NAME holding PROGRAM stripped as quimbel,
# the man page, the README beside the caller (configured: its title TITLE,
# underlined to its length whatever the version), the list of changes, the
# licence and the FILEs. The changelog's date as every time, owner root and
# sorted names, so the same sources give the same bytes. Sets
# QUIMBEL_TARBALL to the archive in the caller's scope.
function(quimbel_tarball target name title program)
  set(stage ${CMAKE_CURRENT_BINARY_DIR}/stage)
  set(archive ${PROJECT_BINARY_DIR}/${name}.tar.gz)
  set(QUIMBEL_README_TITLE "${title}")
  string(LENGTH "${QUIMBEL_README_TITLE}" title_length)
  string(REPEAT "=" ${title_length} QUIMBEL_README_UNDERLINE)
  configure_file(README ${CMAKE_CURRENT_BINARY_DIR}/README @ONLY)
  add_custom_command(OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/${name}
    COMMAND ${CMAKE_STRIP} -o ${stage}/${name}/quimbel $<TARGET_FILE:${program}>
    COMMAND ${CMAKE_COMMAND} -E copy ${QUIMBEL_MAN_PAGE} ${CMAKE_CURRENT_BINARY_DIR}/README
      ${QUIMBEL_CHANGES} ${PROJECT_SOURCE_DIR}/LICENSE ${ARGN} ${stage}/${name}
    COMMAND tar --sort=name --owner=root:0 --group=root:0 --mode=u=rwX,go=rX --mtime=@${QUIMBEL_RELEASE_TIME}
      --format=gnu -C ${stage} -cf ${stage}/${name}.tar ${name}
    COMMAND gzip -9nf ${stage}/${name}.tar
    COMMAND ${CMAKE_COMMAND} -E rename ${stage}/${name}.tar.gz ${archive}
    DEPENDS ${program} ${QUIMBEL_MAN_PAGE} ${CMAKE_CURRENT_BINARY_DIR}/README ${QUIMBEL_CHANGES}
      ${PROJECT_SOURCE_DIR}/LICENSE ${ARGN} ${QUIMBEL_CHANGELOG}
    COMMENT "Writing ${name}.tar.gz"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${archive})
  set(QUIMBEL_TARBALL ${archive} PARENT_SCOPE)
endfunction()
