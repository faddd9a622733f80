# The time that the packages carry: SOURCE_DATE_EPOCH where the builder sets it, else the time of
# the newest entry of debian/changelog, so that two builds of one tree give the same bytes. Also
# checks that the newest entries of debian/changelog and NEWS, and the RPM spec, name the
# project's version. Sets tarvex_source_date_epoch, and tarvex_changelog_date, the newest
# entry's day (YYYY-MM-DD).

file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog tarvex_changelog_head LIMIT_COUNT 1)
if(NOT tarvex_changelog_head MATCHES "^tarvex \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog begins with \"${tarvex_changelog_head}\": "
                      "its newest entry must be version ${PROJECT_VERSION}")
endif()
# The RPM spec names the same version.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/rpm/tarvex.spec tarvex_rpm_version
     REGEX "^Version:" LIMIT_COUNT 1)
if(NOT tarvex_rpm_version MATCHES "^Version: +${PROJECT_VERSION}$")
  message(FATAL_ERROR "packaging/rpm/tarvex.spec says \"${tarvex_rpm_version}\": "
                      "its version must be ${PROJECT_VERSION}")
endif()
# NEWS, which every package ships, says what the version changes for users.
file(STRINGS ${PROJECT_SOURCE_DIR}/NEWS tarvex_news_head LIMIT_COUNT 1)
if(NOT tarvex_news_head MATCHES "^tarvex ${PROJECT_VERSION} ")
  message(FATAL_ERROR "NEWS begins with \"${tarvex_news_head}\": "
                      "its newest entry must be version ${PROJECT_VERSION}")
endif()

# Seconds since 1970 of a civil date and time in UTC (days from the proleptic Gregorian calendar
# counted in 400-year eras that begin on 1 March, so that the leap day ends a year).
function(tarvex_epoch_of year month day hour minute second result)
  math(EXPR y "${year} - (14 - ${month}) / 12")
  math(EXPR era "${y} / 400")
  math(EXPR year_of_era "${y} - ${era} * 400")
  math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
       "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR seconds "((${days} * 24 + ${hour}) * 60 + ${minute}) * 60 + ${second}")
  set(${result} ${seconds} PARENT_SCOPE)
endfunction()

# The entry's trailer: " -- Maintainer <address>  Wed, 23 Dec 2026 12:00:00 +0000".
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog tarvex_changelog_trailer
     REGEX "^ -- " LIMIT_COUNT 1)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
string(JOIN "|" month_names ${months})
if(NOT tarvex_changelog_trailer MATCHES
   "  [A-Z][a-z][a-z], ([0-9]+) (${month_names}) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([+-])([0-9][0-9])([0-9][0-9])$")
  message(FATAL_ERROR "debian/changelog: no date in \"${tarvex_changelog_trailer}\"")
endif()
set(changelog_day ${CMAKE_MATCH_1})
set(changelog_month_name ${CMAKE_MATCH_2})
set(changelog_year ${CMAKE_MATCH_3})
set(changelog_hour ${CMAKE_MATCH_4})
set(changelog_minute ${CMAKE_MATCH_5})
set(changelog_second ${CMAKE_MATCH_6})
set(changelog_offset_sign ${CMAKE_MATCH_7})
math(EXPR changelog_offset_seconds "(${CMAKE_MATCH_8} * 60 + ${CMAKE_MATCH_9}) * 60")
list(FIND months ${changelog_month_name} changelog_month_index)
math(EXPR changelog_month "${changelog_month_index} + 1")
# The entry's day as the entry writes it, YYYY-MM-DD (the DOS archive's TARVEX.LSM).
string(REGEX REPLACE "^([0-9])$" "0\\1" changelog_month_digits "${changelog_month}")
string(REGEX REPLACE "^([0-9])$" "0\\1" changelog_day_digits "${changelog_day}")
set(tarvex_changelog_date "${changelog_year}-${changelog_month_digits}-${changelog_day_digits}")

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(tarvex_source_date_epoch $ENV{SOURCE_DATE_EPOCH})
else()
  tarvex_epoch_of(${changelog_year} ${changelog_month} ${changelog_day} ${changelog_hour}
                  ${changelog_minute} ${changelog_second} changelog_local_seconds)
  # A time written east of Greenwich (+) is that much later than the same time in UTC.
  if(changelog_offset_sign STREQUAL "+")
    math(EXPR tarvex_source_date_epoch "${changelog_local_seconds} - ${changelog_offset_seconds}")
  else()
    math(EXPR tarvex_source_date_epoch "${changelog_local_seconds} + ${changelog_offset_seconds}")
  endif()
endif()
message(STATUS "Time of the packages: ${tarvex_source_date_epoch} (SOURCE_DATE_EPOCH)")
