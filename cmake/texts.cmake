# The texts that name the release. A bump is two edits, the version in
# CMakeLists.txt and an entry on top of packaging/changelog.in; the rest
# follows at configure time:
# - quimbel(8)'s heading, from man/quimbel.8, which writes
#   @PROJECT_VERSION@ and @QUIMBEL_RELEASE_DATE@ (the changelog's day,
#   YYYY-MM-DD): QUIMBEL_MAN_PAGE, in the build directory;
# - CHANGES, the list of changes, from the changelog (cmake/changes.cmake):
#   QUIMBEL_CHANGES, in the build directory;
# - the texts written by hand, those the downloads ship and the READMEs,
#   must name no other release: a version in a file name or a title
#   (quimbel-1.0.0-dos.zip, quimbel_1.0.0_i386.deb, "QUIMBEL 1.0") other
#   than the project's, or a day (2026-12-24, 24 Dec 2026, 24 December
#   2026) other than the changelog's, stops configure with one line for
#   each, naming the file, the line and what it names. They write VERSION,
#   or @PROJECT_VERSION@ where the build fills it in (@VERSION@ in
#   README.TXT).
# As a script (tests/texts), the check alone:
#   cmake -DSOURCE=DIR -DTEXTS=NAME[;NAME...] -DVERSION=V -DDATE=YYYY-MM-DD -P cmake/texts.cmake

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.16)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/changes.cmake)

# The lines naming another release than VERSION of DATE in SOURCE/NAME,
# appended to the list named FAULTS.
function(quimbel_stale_text faults source name version date)
  file(READ "${source}/${name}" text)
  quimbel_list_safe(text aside)
  string(REPLACE "\n" ";" lines "${text}")
  set(months jan feb mar apr may jun jul aug sep oct nov dec)
  set(found "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # "quimbel" as a word, in any case, then -, _ or a blank and a version.
    string(REGEX MATCHALL "(^|[^A-Za-z0-9_])[Qq][Uu][Ii][Mm][Bb][Ee][Ll][-_ ][0-9]+(\\.[0-9]+)+" named "${line}")
    foreach(name_and_version IN LISTS named)
      string(REGEX MATCH "[A-Za-z].*" name_and_version "${name_and_version}")
      string(SUBSTRING "${name_and_version}" 8 -1 named_version)
      if(NOT named_version STREQUAL version)
        list(APPEND found "${name}:${number}: '${name_and_version}' names ${named_version}, the project is ${version}: write VERSION, or @PROJECT_VERSION@ where the build fills it in")
      endif()
    endforeach()
    string(REGEX MATCHALL "(^|[^0-9])[12][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]([^0-9]|$)" iso_days "${line}")
    string(REGEX MATCHALL "(^|[^0-9])[0-3]?[0-9] ([Jj]an|[Ff]eb|[Mm]ar|[Aa]pr|[Mm]ay|[Jj]un|[Jj]ul|[Aa]ug|[Ss]ep|[Oo]ct|[Nn]ov|[Dd]ec)[a-z]* [12][0-9][0-9][0-9]([^0-9]|$)"
      written_days "${line}")
    if(date STREQUAL "")
      # The developers' texts name days of their own, such as the bounds of DOS times.
      set(iso_days "")
      set(written_days "")
    endif()
    foreach(day IN LISTS iso_days written_days)
      string(REGEX MATCH "[0-9]+[- ][A-Za-z0-9]+[- ][0-9]+" day "${day}")
      set(named_date "${day}")
      if(day MATCHES "^([0-9]+) (...)[a-z]* ([0-9]+)$")
        string(TOLOWER "${CMAKE_MATCH_2}" month)
        list(FIND months "${month}" month)
        math(EXPR month "${month} + 1")
        # As YYYY-MM-DD: zero-padded to two digits.
        math(EXPR month "${month} + 100")
        math(EXPR day_of_month "${CMAKE_MATCH_1} + 100")
        string(SUBSTRING ${month} 1 2 month)
        string(SUBSTRING ${day_of_month} 1 2 day_of_month)
        set(named_date "${CMAKE_MATCH_3}-${month}-${day_of_month}")
      endif()
      if(NOT named_date STREQUAL date)
        list(APPEND found "${name}:${number}: '${day}' names the day ${named_date}, the release's is ${date} (the changelog's top entry): write @QUIMBEL_RELEASE_DATE@ where the build fills it in")
      endif()
    endforeach()
  endforeach()
  list(APPEND ${faults} ${found})
  set(${faults} "${${faults}}" PARENT_SCOPE)
endfunction()

# One line for each text naming another release, and a stop.
function(quimbel_check_texts source version date)
  set(stale "")
  foreach(name IN LISTS ARGN)
    quimbel_stale_text(stale "${source}" "${name}" "${version}" "${date}")
  endforeach()
  if(stale)
    foreach(fault IN LISTS stale)
      quimbel_list_safe(fault back)
      message(NOTICE "quimbel: ${fault}")
    endforeach()
    set(release "${version}")
    if(NOT date STREQUAL "")
      string(APPEND release " of ${date}")
    endif()
    message(FATAL_ERROR "quimbel: the texts above name another release than ${release}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  quimbel_check_texts("${SOURCE}" "${VERSION}" "${DATE}" ${TEXTS})
  return()
endif()

# What the downloads ship names no other version nor day; the READMEs of
# the sources no other version.
set(QUIMBEL_TEXTS LICENSE dist/linux/README dist/netbsd/README dist/netbsd/quimbel.rc dist/dos/README.TXT
  man/quimbel.8 man/quimbel-emulated.1 packaging/copyright packaging/default packaging/init.d
  dist/netbsd/package/COMMENT dist/netbsd/package/DESC dist/netbsd/package/DISPLAY dist/netbsd/package/INSTALL
  dist/netbsd/package/DEINSTALL.in)
set(QUIMBEL_SOURCE_TEXTS README.md CONTRIBUTING.md)
foreach(name IN LISTS QUIMBEL_TEXTS QUIMBEL_SOURCE_TEXTS)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name})
endforeach()
quimbel_check_texts(${PROJECT_SOURCE_DIR} ${PROJECT_VERSION} ${QUIMBEL_RELEASE_DATE} ${QUIMBEL_TEXTS})
quimbel_check_texts(${PROJECT_SOURCE_DIR} ${PROJECT_VERSION} "" ${QUIMBEL_SOURCE_TEXTS})

set(QUIMBEL_MAN_PAGE ${PROJECT_BINARY_DIR}/man/quimbel.8)
configure_file(man/quimbel.8 ${QUIMBEL_MAN_PAGE} @ONLY)
set(QUIMBEL_CHANGES ${PROJECT_BINARY_DIR}/CHANGES)
quimbel_write_changes(${QUIMBEL_CHANGELOG} ${QUIMBEL_CHANGES})
