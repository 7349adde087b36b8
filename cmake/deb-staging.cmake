# Run by cpack once the files are staged: compresses the man pages and adds
# /usr/share/doc/quimbel/{copyright,changelog.gz}, as Debian policy asks,
# lintian's overrides where the build has any, and the dependency on the C
# library where dpkg-shlibdeps cannot find it.
set(root "${CPACK_TEMPORARY_DIRECTORY}/usr")

file(GLOB_RECURSE man_pages "${root}/share/man/*.[1-9]")
foreach(page ${man_pages})
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# dpkg-shlibdeps knows only the host's libraries, so a build for another
# architecture asks for the newest C library version its programs name.
if(CPACK_QUIMBEL_LIBC_FROM_SYMBOLS)
  set(newest 0)
  file(GLOB programs "${root}/bin/*" "${root}/sbin/*")
  foreach(program ${programs})
    execute_process(COMMAND objdump -T "${program}" OUTPUT_VARIABLE symbols ERROR_QUIET)
    string(REGEX MATCHALL "GLIBC_[0-9.]+" versions "${symbols}")
    foreach(version ${versions})
      string(REPLACE "GLIBC_" "" version ${version})
      if(version VERSION_GREATER newest)
        set(newest ${version})
      endif()
    endforeach()
  endforeach()
  if(newest)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${newest})")
  endif()
endif()

set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_QUIMBEL_PACKAGING_DIR}/copyright" "${doc}/copyright")
configure_file("${CPACK_QUIMBEL_PACKAGING_DIR}/changelog.in" "${doc}/changelog" @ONLY)
execute_process(COMMAND gzip -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
if(CPACK_QUIMBEL_LINTIAN_OVERRIDES)
  file(MAKE_DIRECTORY "${root}/share/lintian/overrides")
  file(COPY_FILE "${CPACK_QUIMBEL_LINTIAN_OVERRIDES}" "${root}/share/lintian/overrides/${CPACK_PACKAGE_NAME}")
endif()
# Whatever the umask of the build, the modes Debian expects.
file(CHMOD_RECURSE "${root}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD_RECURSE "${root}/share" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# cpack takes every time in the package from SOURCE_DATE_EPOCH: the
# changelog's date unless the caller gives one.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_QUIMBEL_RELEASE_TIME})
endif()
