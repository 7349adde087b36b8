# CHANGES, the list of changes every download holds (CHANGES.TXT with CR LF
# in the DOS zip and on the diskette), made from packaging/changelog.in,
# which Debian's tools read, so that each change is written once: a title,
# then each release, newest first, as "VERSION, D Month YYYY" underlined,
# and its entries ("  * " items and the lines under them) as "- " items
# filled to 72 columns. A changelog line that is no part of an entry, or
# an entry DOS would not show (anything but printable ASCII, or a word too
# long for 79 columns), stops it with a line that says why.
# At configure time: quimbel_write_changes(CHANGELOG OUT). As a script
# (tests/texts): cmake -DCHANGELOG=FILE -DOUT=FILE -P cmake/changes.cmake
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.16)
endif()

# The characters CMake's lists read as their own (\ ; [ ]) stand aside as
# the control characters 1 to 4 while the text is a list of lines.
function(quimbel_list_safe var direction)
  string(ASCII 1 backslash)
  string(ASCII 2 semicolon)
  string(ASCII 3 open)
  string(ASCII 4 close)
  set(text "${${var}}")
  if(direction STREQUAL "aside")
    string(REPLACE "\\" "${backslash}" text "${text}")
    string(REPLACE ";" "${semicolon}" text "${text}")
    string(REPLACE "[" "${open}" text "${text}")
    string(REPLACE "]" "${close}" text "${text}")
  else()
    string(REPLACE "${backslash}" "\\" text "${text}")
    string(REPLACE "${semicolon}" ";" text "${text}")
    string(REPLACE "${open}" "[" text "${text}")
    string(REPLACE "${close}" "]" text "${text}")
  endif()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# One line naming the changelog's line, as the sources name it, which
# scripts/release shows as it is (a FATAL_ERROR's text comes wrapped and
# indented), then the stop.
function(quimbel_changes_fault changelog number line why)
  quimbel_list_safe(line back)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    file(RELATIVE_PATH changelog "${PROJECT_SOURCE_DIR}" "${changelog}")
  endif()
  string(CONCAT why "${why}" ${ARGN})
  message(NOTICE "quimbel: ${changelog}:${number}: '${line}' ${why}")
  message(FATAL_ERROR "quimbel: ${changelog} makes no CHANGES: the line above says why")
endfunction()

# Appends LINE to the variable changes, where it fits in 79 columns.
function(quimbel_changes_line changelog number line)
  string(LENGTH "${line}" width)
  if(width GREATER 79)
    quimbel_changes_fault("${changelog}" ${number} "${line}"
      "makes a line of ${width} columns in CHANGES, which DOS shows in 79 at most")
  endif()
  set(changes "${changes}${line}\n" PARENT_SCOPE)
endfunction()

function(quimbel_write_changes changelog out)
  file(READ "${changelog}" text)
  quimbel_list_safe(text aside)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  string(ASCII 1 2 3 4 stand_ins)
  set(printable "^[ -~${stand_ins}]*$")

  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(month_names January February March April May June July August September October November December)
  list(JOIN months "|" month_pattern)
  set(title "What changed in quimbel, newest first")
  string(REGEX REPLACE "." "=" rule "${title}")
  set(changes "${title}\n${rule}\n")
  set(version "")
  set(items "")
  set(item_numbers "")
  set(releases 0)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^quimbel \\(([^)]+)\\) " AND version STREQUAL "")
      set(version "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  \\* (.+)$" AND NOT version STREQUAL "")
      list(APPEND items "${CMAKE_MATCH_1}")
      list(APPEND item_numbers ${number})
    elseif(line MATCHES "^     *([^ ].*)$" AND NOT items STREQUAL "")
      # A line under an item goes on with it.
      list(POP_BACK items item)
      list(APPEND items "${item} ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ -- .+  [A-Z][a-z][a-z], 0?([1-9][0-9]?) (${month_pattern}) ([0-9][0-9][0-9][0-9]) "
        AND NOT items STREQUAL "")
      list(FIND months ${CMAKE_MATCH_2} month)
      list(GET month_names ${month} month_name)
      set(heading "${version}, ${CMAKE_MATCH_1} ${month_name} ${CMAKE_MATCH_3}")
      string(REGEX REPLACE "." "-" rule "${heading}")
      string(APPEND changes "\n${heading}\n${rule}\n\n")
      foreach(item item_number IN ZIP_LISTS items item_numbers)
        string(STRIP "${item}" item)
        string(REGEX REPLACE "  +" " " item "${item}")
        if(NOT item MATCHES "${printable}")
          quimbel_changes_fault("${changelog}" ${item_number} "${item}"
            "holds what is not printable ASCII, which DOS would not show in CHANGES.TXT")
        endif()
        # Filled: as many words on each line as 72 columns hold.
        string(REPLACE " " ";" words "${item}")
        set(filled "")
        foreach(word IN LISTS words)
          string(LENGTH "${filled} ${word}" width)
          if(filled STREQUAL "")
            set(filled "- ${word}")
          elseif(width GREATER 72)
            quimbel_changes_line("${changelog}" ${item_number} "${filled}")
            set(filled "  ${word}")
          else()
            string(APPEND filled " ${word}")
          endif()
        endforeach()
        quimbel_changes_line("${changelog}" ${item_number} "${filled}")
      endforeach()
      math(EXPR releases "${releases} + 1")
      set(version "")
      set(items "")
      set(item_numbers "")
    elseif(NOT line STREQUAL "")
      quimbel_changes_fault("${changelog}" ${number} "${line}" "is no part of an entry that CHANGES can show: "
        "'quimbel (VERSION) ...', its '  * ' items with the lines under them indented, then "
        "' -- NAME  Day, DD Mon YYYY HH:MM:SS +0000'")
    endif()
  endforeach()
  if(NOT version STREQUAL "" OR releases EQUAL 0)
    quimbel_changes_fault("${changelog}" ${number} "${version}" "is an entry without items or its ' -- ' line")
  endif()
  quimbel_list_safe(changes back)

  # Written only when it changes, so that a configure alone makes no
  # download again.
  if(EXISTS "${out}")
    file(READ "${out}" old)
    if(old STREQUAL changes)
      return()
    endif()
  endif()
  file(WRITE "${out}" "${changes}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  quimbel_write_changes("${CHANGELOG}" "${OUT}")
endif()
