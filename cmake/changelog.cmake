# The release's version and date are the top entry of packaging/changelog.in:
# that entry must name the project's version, and its date, read here,
# is every time in every download (QUIMBEL_RELEASE_TIME, seconds since
# 1970 UTC; QUIMBEL_RELEASE_DATE, its day as YYYY-MM-DD). A bump that
# forgets the changelog stops here, not in a package that claims the old
# release.
# As a script (tests/texts): cmake -DQUIMBEL_CHANGELOG=FILE
# -DPROJECT_VERSION=V -P cmake/changelog.cmake prints the time.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.16)
else()
  set(QUIMBEL_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog.in)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUIMBEL_CHANGELOG})
endif()
# The entries' headings and trailers alone: an item's text may hold a [ or
# a ;, which a CMake list would read as its own.
file(STRINGS ${QUIMBEL_CHANGELOG} changelog_lines REGEX "^([^ ]| -- )")

function(quimbel_changelog_fault)
  message(FATAL_ERROR "quimbel: ${QUIMBEL_CHANGELOG}: " ${ARGV})
endfunction()

set(top_version)
set(trailer)
foreach(line IN LISTS changelog_lines)
  if(NOT top_version)
    if(line MATCHES "^quimbel \\(([^)]+)\\) ")
      set(top_version ${CMAKE_MATCH_1})
    elseif(NOT line STREQUAL "")
      quimbel_changelog_fault("the first line is '${line}', not 'quimbel (VERSION) ...'")
    endif()
  elseif(line MATCHES "^ -- ")
    set(trailer "${line}")
    break()
  endif()
endforeach()
if(NOT top_version)
  quimbel_changelog_fault("no entry")
endif()
if(NOT top_version STREQUAL PROJECT_VERSION)
  quimbel_changelog_fault("the top entry is for ${top_version}, the project is ${PROJECT_VERSION}: "
    "add an entry for ${PROJECT_VERSION} above it, with the release's date")
endif()

set(days_of_week Sun Mon Tue Wed Thu Fri Sat)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(JOIN days_of_week "|" day_names)
list(JOIN months "|" month_names)
if(NOT trailer MATCHES
    "^ -- .+  (${day_names}), ([0-9][0-9]?) (${month_names}) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) \\+0000$")
  # In UTC, as every time in the downloads is written (the zip's and the
  # diskette's DOS times too).
  quimbel_changelog_fault("the top entry's last line is '${trailer}', not "
    "' -- NAME <ADDRESS>  Day, DD Mon YYYY HH:MM:SS +0000', a time in UTC")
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

# The day given must be on the calendar, and named right: 1970-01-01 was a
# Thursday.
math(EXPR weekday "(${days} + 4) % 7")
list(GET days_of_week ${weekday} computed_day_name)
set(month_days 31 28 31 30 31 30 31 31 30 31 30 31)
math(EXPR index "${month} - 1")
list(GET month_days ${index} last_day)
math(EXPR by4 "${year} % 4")
math(EXPR by100 "${year} % 100")
math(EXPR by400 "${year} % 400")
if(month EQUAL 2 AND by4 EQUAL 0 AND (NOT by100 EQUAL 0 OR by400 EQUAL 0))
  set(last_day 29)
endif()
if(day LESS 1 OR day GREATER last_day OR hour GREATER 23 OR minute GREATER 59 OR second GREATER 59
    OR year LESS 1970)
  quimbel_changelog_fault("the top entry's date is no day of the calendar since 1970: '${trailer}'")
endif()
if(NOT day_name STREQUAL computed_day_name)
  quimbel_changelog_fault("the top entry's date is a ${computed_day_name}, not a ${day_name}: '${trailer}'")
endif()

math(EXPR QUIMBEL_RELEASE_TIME "${days} * 86400 + ${hour} * 3600 + ${minute} * 60 + ${second}")
# The day alone, YYYY-MM-DD, as quimbel(8)'s heading writes it.
math(EXPR padded_month "${month} + 100")
math(EXPR padded_day "${day} + 100")
string(SUBSTRING ${padded_month} 1 2 padded_month)
string(SUBSTRING ${padded_day} 1 2 padded_day)
set(QUIMBEL_RELEASE_DATE ${year}-${padded_month}-${padded_day})
# The zip's and the diskette's DOS times hold 1980-01-01 00:00:00 to
# 2107-12-31 23:59:58 in steps of two seconds. Outside, zip wrote
# 1980-01-01 and mtools 1980-01-01 or 2107-12-31; an odd second zip
# rounded up and mtools down.
math(EXPR odd_second "${second} % 2")
if(QUIMBEL_RELEASE_TIME LESS 315532800 OR QUIMBEL_RELEASE_TIME GREATER 4354819198 OR odd_second)
  quimbel_changelog_fault("the top entry's date is no DOS time (1980-01-01 00:00:00 to 2107-12-31 23:59:58, "
    "in even seconds), as the zip and the diskette must hold it: '${trailer}'")
endif()
if(CMAKE_SCRIPT_MODE_FILE)
  message(NOTICE "${QUIMBEL_RELEASE_TIME}")
endif()
