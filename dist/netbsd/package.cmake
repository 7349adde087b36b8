# The NetBSD binary package, as pkg_add reads one: a gzipped tar of the
# package's own files (+CONTENTS, +COMMENT, +DESC, then +INSTALL,
# +DEINSTALL, +DISPLAY and +BUILD_INFO, in the order pkg_add wants them,
# which refuses any other as misordered) and then the installed files in
# +CONTENTS order, under the prefix as pkgsrc lays them out, each with its
# MD5 for pkg_admin check. Modes and owners are the tar's as they are, so
# each is set here; owner 0:0 and the release's time, gzip without a name
# or time: the same files give the same bytes.
#   cmake -DNAME=quimbel-VERSION -DTIME=EPOCH -DPROGRAM=STRIPPED -DMAN_PAGE=FILE
#     -DCHANGES=FILE -DLICENSE=FILE -DRC_SCRIPT=FILE -DTEXTS=DIR -DSTAGE=DIR
#     -DARCHIVE=OUT.tgz -P package.cmake
# TEXTS is dist/netbsd/package (COMMENT, DESC, DISPLAY, INSTALL, DEINSTALL.in).
cmake_minimum_required(VERSION 3.16)

# The platform pkg_add insists on: another OPSYS or MACHINE_ARCH is
# refused unless forced. OS_VERSION is the release the package was tried
# on: on another, pkg_add warns in two lines and installs. A pkg_install
# older than PKGTOOLS_VERSION refuses the package, and this one needs
# nothing newer than the format's first pkg_install: a date before any
# that checks it.
set(build_info "OPSYS=NetBSD
OS_VERSION=7.99.10
MACHINE_ARCH=i386
PKGTOOLS_VERSION=20020101
LICENSE=mit
")
set(prefix /usr/pkg)
# path under the prefix, its source, its mode; the list of changes and the
# licence as every download holds them, where pkgsrc puts a package's
# documents
set(files
  sbin/quimbel "${PROGRAM}" 555
  man/man8/quimbel.8 "${MAN_PAGE}" 444
  share/doc/quimbel/CHANGES "${CHANGES}" 444
  share/doc/quimbel/LICENSE "${LICENSE}" 444
  share/examples/rc.d/quimbel "${RC_SCRIPT}" 755)

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")
function(set_mode path mode)
  execute_process(COMMAND chmod ${mode} "${STAGE}/${path}" RESULT_VARIABLE status)
  if(status)
    message(FATAL_ERROR "quimbel: chmod could not set the mode of ${path} in ${NAME}'s package")
  endif()
endfunction()

set(contents "@name ${NAME}\n@cwd ${prefix}\n")
set(members)
while(files)
  list(POP_FRONT files path source mode)
  configure_file("${source}" "${STAGE}/${path}" COPYONLY)
  set_mode(${path} ${mode})
  file(MD5 "${STAGE}/${path}" sum)
  string(APPEND contents "${path}\n@comment MD5:${sum}\n")
  list(APPEND members ${path})
  if(path STREQUAL "share/examples/rc.d/quimbel")
    set(RC_MD5 ${sum})
  endif()
endwhile()

file(READ "${TEXTS}/DEINSTALL.in" deinstall)
string(CONFIGURE "${deinstall}" deinstall @ONLY)
file(WRITE "${STAGE}/+CONTENTS" "${contents}")
configure_file("${TEXTS}/COMMENT" "${STAGE}/+COMMENT" COPYONLY)
configure_file("${TEXTS}/DESC" "${STAGE}/+DESC" COPYONLY)
configure_file("${TEXTS}/INSTALL" "${STAGE}/+INSTALL" COPYONLY)
file(WRITE "${STAGE}/+DEINSTALL" "${deinstall}")
configure_file("${TEXTS}/DISPLAY" "${STAGE}/+DISPLAY" COPYONLY)
file(WRITE "${STAGE}/+BUILD_INFO" "${build_info}")
foreach(name +CONTENTS +COMMENT +DESC +DISPLAY +BUILD_INFO)
  set_mode(${name} 644)
endforeach()
set_mode(+INSTALL 755)
set_mode(+DEINSTALL 755)

# Names without "./", which pkg_add does not find, and no directories.
set(members +CONTENTS +COMMENT +DESC +INSTALL +DEINSTALL +DISPLAY +BUILD_INFO ${members})
execute_process(
  COMMAND tar --owner=root:0 --group=wheel:0 --mtime=@${TIME} --format=ustar --no-recursion
    -C "${STAGE}" -cf "${STAGE}.tar" ${members}
  RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "quimbel: tar could not write ${NAME}'s package")
endif()
execute_process(COMMAND gzip -9nf "${STAGE}.tar" RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "quimbel: gzip could not compress ${NAME}'s package")
endif()
# Read back: every member, in its order.
execute_process(COMMAND tar -tzf "${STAGE}.tar.gz" OUTPUT_VARIABLE listed RESULT_VARIABLE status)
string(REPLACE ";" "\n" want "${members}")
if(status OR NOT listed STREQUAL "${want}\n")
  message(FATAL_ERROR "quimbel: ${NAME}'s package does not read back as its members in their order")
endif()
file(RENAME "${STAGE}.tar.gz" "${ARCHIVE}")
