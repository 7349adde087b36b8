# The release's version and date are the top entry of packaging/changelog.in:
# that entry must name the project's version, and its date, read here,
# is every time in every download (QUIMBEL_RELEASE_TIME, seconds since
# 1970 UTC; QUIMBEL_RELEASE_DATE, its day as YYYY-MM-DD). A bump that
# forgets the changelog stops here, not in a package that claims the old
# release, and so does any entry whose version is not greater, or whose
# date is not later, than the entry below's: CHANGES lists them as the
# file does, newest first. A fault is one line naming the changelog's line.
# As a script (tests/texts): cmake -DQUIMBEL_CHANGELOG=FILE
# -DPROJECT_VERSION=V -P cmake/changelog.cmake prints the time.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.16)
  set(changelog_name "${QUIMBEL_CHANGELOG}")
else()
  set(QUIMBEL_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog.in)
  set(changelog_name packaging/changelog.in)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUIMBEL_CHANGELOG})
endif()

# One line naming the changelog's line, which scripts/release shows as it
# is (a FATAL_ERROR's text comes wrapped and indented), then the stop.
function(quimbel_changelog_fault number why)
  message(NOTICE "quimbel: ${changelog_name}:${number}: ${why}")
  message(FATAL_ERROR "quimbel: ${changelog_name} stops configure: the line above says why")
endfunction()

# Every entry's heading and trailer, with their line numbers: taken a line
# at a time, as an item may hold a [ or a ;, which a CMake list would read
# as its own.
file(READ "${QUIMBEL_CHANGELOG}" rest)
set(entries 0)
set(number 0)
set(version_0 "")
while(NOT rest STREQUAL "")
  string(FIND "${rest}" "\n" end)
  if(end EQUAL -1)
    set(line "${rest}")
    set(rest "")
  else()
    string(SUBSTRING "${rest}" 0 ${end} line)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${rest}" ${end} -1 rest)
  endif()
  math(EXPR number "${number} + 1")
  if(line MATCHES "^quimbel \\(([^)]+)\\) ")
    if(NOT version_${entries} STREQUAL "")
      quimbel_changelog_fault(${heading_${entries}} "the entry for ${version_${entries}} has no ' -- ' line before the next entry")
    endif()
    set(version_${entries} "${CMAKE_MATCH_1}")
    set(heading_${entries} ${number})
  elseif(version_${entries} STREQUAL "" AND entries EQUAL 0 AND line MATCHES "^[^ ]")
    quimbel_changelog_fault(${number} "the first line is '${line}', not 'quimbel (VERSION) ...'")
  elseif(NOT version_${entries} STREQUAL "" AND line MATCHES "^ -- ")
    set(trailer_${entries} "${line}")
    set(trailer_line_${entries} ${number})
    math(EXPR entries "${entries} + 1")
    set(version_${entries} "")
  endif()
endwhile()
if(version_0 STREQUAL "")
  quimbel_changelog_fault(1 "no entry")
endif()
set(top_version "${version_0}")
if(NOT top_version STREQUAL PROJECT_VERSION)
  quimbel_changelog_fault(${heading_0} "the top entry is for ${top_version}, the project is ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION} above it, with the release's date")
endif()
if(entries EQUAL 0)
  quimbel_changelog_fault(${heading_0} "the top entry has no last line ' -- NAME <ADDRESS>  Day, DD Mon YYYY HH:MM:SS +0000'")
endif()
if(NOT version_${entries} STREQUAL "")
  quimbel_changelog_fault(${heading_${entries}} "the entry for ${version_${entries}} has no ' -- ' line")
endif()

set(days_of_week Sun Mon Tue Wed Thu Fri Sat)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(JOIN days_of_week "|" day_names)
list(JOIN months "|" month_names)
# The time of the entry INDEX's trailer in seconds since 1970 UTC, into
# changelog_time_INDEX, and its day as YYYY-MM-DD into changelog_day_INDEX.
function(quimbel_changelog_time index whose)
  set(trailer "${trailer_${index}}")
  set(number ${trailer_line_${index}})
  # The changelog ships as it is written: no build fills in a name there.
  if(trailer MATCHES "@[A-Za-z0-9_]+@")
    quimbel_changelog_fault(${number} "${whose} last line names ${CMAKE_MATCH_0}, which no build fills in: every download carries the changelog as it is written, so write the name there, ' -- NAME <ADDRESS>  ...'")
  endif()
  if(NOT trailer MATCHES
      "^ -- [^<>]+ <[^<> ]+>  (${day_names}), ([0-9][0-9]?) (${month_names}) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) \\+0000$")
    # In UTC, as every time in the downloads is written (the zip's and the
    # diskette's DOS times too).
    quimbel_changelog_fault(${number} "${whose} last line is '${trailer}', not ' -- NAME <ADDRESS>  Day, DD Mon YYYY HH:MM:SS +0000', a time in UTC")
  endif()
  set(day_name ${CMAKE_MATCH_1})
  set(month_name ${CMAKE_MATCH_3})
  set(year ${CMAKE_MATCH_4})
  set(numbers day ${CMAKE_MATCH_2} hour ${CMAKE_MATCH_5} minute ${CMAKE_MATCH_6} second ${CMAKE_MATCH_7})
  # Leading zeros dropped: the numbers are decimal.
  foreach(name IN ITEMS day hour minute second)
    list(FIND numbers ${name} at)
    math(EXPR at "${at} + 1")
    list(GET numbers ${at} value)
    string(REGEX REPLACE "^0([0-9])$" "\\1" ${name} "${value}")
  endforeach()
  list(FIND months ${month_name} month)
  math(EXPR month "${month} + 1")

  # Days since 1970-01-01, counted in years that begin on 1 March so that
  # the leap day comes last.
  set(y ${year})
  if(month LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
    math(EXPR shifted_month "${month} + 9")
  else()
    math(EXPR shifted_month "${month} - 3")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR year_of_era "${y} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
  math(EXPR days "${era} * 146097 + ${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year} - 719468")

  # The day given must be on the calendar, and named right: 1970-01-01 was
  # a Thursday.
  math(EXPR weekday "(${days} + 4) % 7")
  list(GET days_of_week ${weekday} computed_day_name)
  set(month_days 31 28 31 30 31 30 31 31 30 31 30 31)
  math(EXPR index_of_month "${month} - 1")
  list(GET month_days ${index_of_month} last_day)
  math(EXPR by4 "${year} % 4")
  math(EXPR by100 "${year} % 100")
  math(EXPR by400 "${year} % 400")
  if(month EQUAL 2 AND by4 EQUAL 0 AND (NOT by100 EQUAL 0 OR by400 EQUAL 0))
    set(last_day 29)
  endif()
  if(day LESS 1 OR day GREATER last_day OR hour GREATER 23 OR minute GREATER 59 OR second GREATER 59
      OR year LESS 1970)
    quimbel_changelog_fault(${number} "${whose} date is no day of the calendar since 1970: '${trailer}'")
  endif()
  if(NOT day_name STREQUAL computed_day_name)
    quimbel_changelog_fault(${number} "${whose} date is a ${computed_day_name}, not a ${day_name}: '${trailer}'")
  endif()

  math(EXPR time "${days} * 86400 + ${hour} * 3600 + ${minute} * 60 + ${second}")
  set(changelog_time_${index} ${time} PARENT_SCOPE)
  math(EXPR padded_month "${month} + 100")
  math(EXPR padded_day "${day} + 100")
  string(SUBSTRING ${padded_month} 1 2 padded_month)
  string(SUBSTRING ${padded_day} 1 2 padded_day)
  set(changelog_day_${index} ${year}-${padded_month}-${padded_day} PARENT_SCOPE)
endfunction()

quimbel_changelog_time(0 "the top entry's")
set(trailer "${trailer_0}")
set(QUIMBEL_RELEASE_TIME ${changelog_time_0})
# The day alone, YYYY-MM-DD, as quimbel(8)'s heading writes it.
set(QUIMBEL_RELEASE_DATE ${changelog_day_0})
math(EXPR second "${QUIMBEL_RELEASE_TIME} % 60")
# The zip's and the diskette's DOS times hold 1980-01-01 00:00:00 to
# 2107-12-31 23:59:58 in steps of two seconds. Outside, zip wrote
# 1980-01-01 and mtools 1980-01-01 or 2107-12-31; an odd second zip
# rounded up and mtools down.
math(EXPR odd_second "${second} % 2")
if(QUIMBEL_RELEASE_TIME LESS 315532800 OR QUIMBEL_RELEASE_TIME GREATER 4354819198 OR odd_second)
  quimbel_changelog_fault(${trailer_line_0} "the top entry's date is no DOS time (1980-01-01 00:00:00 to 2107-12-31 23:59:58, in even seconds), as the zip and the diskette must hold it: '${trailer}'")
endif()
# A release comes after the one below it, all the way down: a greater
# version, a later date. A copied entry, or its trailer copied unchanged,
# would claim the old day, and CHANGES would list the entries out of order.
set(above 0)
set(whose "the top entry's")
while(above LESS entries)
  math(EXPR below "${above} + 1")
  if(below EQUAL entries)
    break()
  endif()
  if(NOT version_${above} VERSION_GREATER version_${below})
    quimbel_changelog_fault(${heading_${above}} "${whose} version ${version_${above}} is not greater than ${version_${below}}, the entry below's (line ${heading_${below}})")
  endif()
  math(EXPR count "${below} + 1")
  quimbel_changelog_time(${below} "entry ${count}'s")
  if(NOT changelog_time_${above} GREATER changelog_time_${below})
    quimbel_changelog_fault(${trailer_line_${above}} "${whose} date is not later than the entry below's (line ${trailer_line_${below}}): '${trailer_${above}}'")
  endif()
  set(above ${below})
  set(whose "entry ${count}'s")
endwhile()
if(CMAKE_SCRIPT_MODE_FILE)
  message(NOTICE "${QUIMBEL_RELEASE_TIME}")
endif()
