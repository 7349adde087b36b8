# Run by cpack once the files are staged: compresses the man pages, drops
# the programs' .comment section, and adds
# /usr/share/doc/quimbel/{copyright,changelog.gz}, as Debian policy asks,
# lintian's overrides, and the boot script and its settings under /etc. A
# package said to depend on nothing is refused here if a program in it
# needs a shared library after all, and so is a staging tree that lacks a
# program or page, or whose path cpack would read as a pattern.
set(root "${CPACK_TEMPORARY_DIRECTORY}/usr")
# The staged files by name: file(GLOB) would read the staging path as a
# pattern, as cpack does.
set(programs "${root}/sbin/quimbel" "${root}/bin/quimbel-emulated")
set(man_pages "${root}/share/man/man8/quimbel.8" "${root}/share/man/man1/quimbel-emulated.1")
foreach(file ${programs} ${man_pages})
  if(NOT EXISTS "${file}")
    file(RELATIVE_PATH name "${CPACK_TEMPORARY_DIRECTORY}" "${file}")
    message(FATAL_ERROR "quimbel: the package's staging tree lacks ${name}")
  endif()
endforeach()
# cpack gathers the staged files with a pattern made of the staging path and
# "/*" (cmsys::Glob, as file(GLOB) here): where that path holds [, ? or *,
# it finds none of them and makes an empty package with status 0.
file(GLOB_RECURSE found "${CPACK_TEMPORARY_DIRECTORY}/*")
list(FIND found "${root}/sbin/quimbel" seen)
if(seen EQUAL -1)
  message(FATAL_ERROR "quimbel: cpack reads the staging path ${CPACK_TEMPORARY_DIRECTORY} as a pattern "
    "and would make an empty package: give cpack -B a directory whose path holds no [, ? or *")
endif()

foreach(page ${man_pages})
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The programs are stripped already; the compiler's version note goes too,
# as Debian's own packages drop it.
foreach(program ${programs})
  execute_process(COMMAND "${CPACK_QUIMBEL_STRIP}" --remove-section=.comment "${program}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# A package that depends on nothing must hold nothing that needs a library:
# a program with an interpreter or a dynamic section would fail on the
# machine it was made for, after dpkg had found nothing missing.
if(CPACK_QUIMBEL_LIBRARY_FREE)
  foreach(program ${programs})
    execute_process(COMMAND "${CPACK_QUIMBEL_READELF}" -lW "${program}" OUTPUT_VARIABLE headers
      COMMAND_ERROR_IS_FATAL ANY)
    if(headers MATCHES "\n *(INTERP|DYNAMIC) ")
      file(RELATIVE_PATH name "${CPACK_TEMPORARY_DIRECTORY}" "${program}")
      message(FATAL_ERROR "quimbel: ${name} needs a shared library (a PT_${CMAKE_MATCH_1} segment), "
        "and the package depends on nothing")
    endif()
  endforeach()
endif()

set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_QUIMBEL_PACKAGING_DIR}/copyright" "${doc}/copyright")
# The changelog as it is written, as CHANGES carries it: no @NAME@ in it is
# filled in.
file(COPY_FILE "${CPACK_QUIMBEL_PACKAGING_DIR}/changelog.in" "${doc}/changelog")
execute_process(COMMAND gzip -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
# One overrides file of every part that applies to this package.
set(overrides "")
foreach(part ${CPACK_QUIMBEL_LINTIAN_OVERRIDES})
  file(READ "${part}" text)
  string(APPEND overrides "${text}")
endforeach()
file(MAKE_DIRECTORY "${root}/share/lintian/overrides")
file(WRITE "${root}/share/lintian/overrides/${CPACK_PACKAGE_NAME}" "${overrides}")

# In the i386 package, the hardware build in /sbin, on the root file
# system, which the boot script reaches before a /usr of its own is mounted
# (at S35 of the PS/2's Debian, after the port is set at S15); on a merged
# /usr it is /usr/sbin/quimbel all the same. The amd64 package, for today's
# Debian, where /sbin is only a link and a package must not ship into it,
# keeps it in /usr/sbin.
if(CPACK_QUIMBEL_ROOT_SBIN)
  file(MAKE_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/sbin")
  file(RENAME "${root}/sbin/quimbel" "${CPACK_TEMPORARY_DIRECTORY}/sbin/quimbel")
  file(REMOVE_RECURSE "${root}/sbin")
  file(CHMOD "${CPACK_TEMPORARY_DIRECTORY}/sbin"
    PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

# The boot script and its settings, both conffiles (cmake/package.cmake):
# they belong in /etc, outside the prefix, so they are staged here.
set(etc "${CPACK_TEMPORARY_DIRECTORY}/etc")
file(MAKE_DIRECTORY "${etc}/default" "${etc}/init.d")
file(COPY_FILE "${CPACK_QUIMBEL_PACKAGING_DIR}/default" "${etc}/default/${CPACK_PACKAGE_NAME}")
file(COPY_FILE "${CPACK_QUIMBEL_PACKAGING_DIR}/init.d" "${etc}/init.d/${CPACK_PACKAGE_NAME}")
file(CHMOD "${etc}" "${etc}/default" "${etc}/init.d" "${etc}/init.d/${CPACK_PACKAGE_NAME}"
  PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD "${etc}/default/${CPACK_PACKAGE_NAME}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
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
