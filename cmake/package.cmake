# The Debian package of the Linux hardware build and the emulated one:
# `cpack -G DEB` in a build directory. It holds what `cmake --install` puts
# under /usr, with the man page compressed and the copyright and changelog
# that Debian asks for added in the staging tree (cmake/deb-staging.cmake).
set(QUIMBEL_PACKAGE_MAINTAINER "quimbel developers <quimbel@example.org>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME quimbel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "move a PS/2 system board parallel port to 278h or 378h")
# The synopsis above comes first; this is the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "quimbel reprograms the POS registers of an IBM PS/2 (Micro Channel) system
board through I/O ports 94h and 102h so that its built-in parallel port
answers at 278h or 378h in bi-directional (extended) mode.
.
quimbel must be run as root. Where the kernel shows no Micro
Channel bus, as on an ordinary PC and under every x86-64 kernel, it
refuses and touches no port.
.
/usr/bin/quimbel-emulated is the same program against a software model of
the system board, to try it on any machine.
.
At every boot, before the kernel modules of /etc/modules are loaded,
/etc/init.d/quimbel sets the port that /etc/default/quimbel holds, if any.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUIMBEL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# gzip members, which every dpkg reads, the oldest ones too.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The boot script's registration, and its conffiles (cmake/deb-staging.cmake
# stages them under /etc).
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  "${PROJECT_SOURCE_DIR}/packaging/postinst;${PROJECT_SOURCE_DIR}/packaging/postrm;${PROJECT_SOURCE_DIR}/packaging/conffiles")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_QUIMBEL_STRIP ${CMAKE_STRIP})
if(QUIMBEL_I386)
  set(QUIMBEL_DEB_ARCHITECTURE i386)
else()
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE QUIMBEL_DEB_ARCHITECTURE
    OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(QUIMBEL_I386)
  # The i386 package is for the PS/2's own Debian, whatever its age: both
  # programs are library-free, so it depends on nothing, and
  # cmake/deb-staging.cmake refuses a program in it that needs a library.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
  set(CPACK_QUIMBEL_LIBRARY_FREE ON)
  # Its program in /sbin, which the boot reaches before a /usr of its own
  # is mounted (cmake/deb-staging.cmake).
  set(CPACK_QUIMBEL_ROOT_SBIN ON)
  set(CPACK_QUIMBEL_READELF ${CMAKE_READELF})
endif()
# lintian is told why the boot script is as it is, and in the static build
# why the programs are static.
set(CPACK_QUIMBEL_LINTIAN_OVERRIDES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides.boot)
if(QUIMBEL_HARDWARE_STATIC)
  list(APPEND CPACK_QUIMBEL_LINTIAN_OVERRIDES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides)
endif()
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${QUIMBEL_DEB_ARCHITECTURE})
set(CPACK_GENERATOR DEB)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb-staging.cmake)
# cpack counts the staged directories as the file system sizes them: the
# package's Installed-Size is set afresh from its files.
find_program(QUIMBEL_PYTHON3 python3)
set(CPACK_QUIMBEL_PYTHON3 ${QUIMBEL_PYTHON3})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb-installed-size.cmake)
set(QUIMBEL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(CPACK_QUIMBEL_PACKAGING_DIR ${QUIMBEL_PACKAGING_DIR})
# The changelog's date (cmake/changelog.cmake), for every time in the package.
set(CPACK_QUIMBEL_RELEASE_TIME ${QUIMBEL_RELEASE_TIME})
include(CPack)
