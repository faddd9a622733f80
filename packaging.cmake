# What `cmake --install` puts where, and the packages `cpack` makes of it: a Debian package
# (preset "deb") and for Windows a ZIP (preset "zip").
set(CPACK_PACKAGE_NAME tarvex)
set(CPACK_PACKAGE_VENDOR "die tarvex-Entwickler")
set(CPACK_PACKAGE_CONTACT "die tarvex-Entwickler <tarvex@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small German calculator for the command line")
set(CPACK_STRIP_FILES ON)

# Writes a text file of the source tree with CR LF line ends, the way Windows reads text.
function(tarvex_write_crlf source destination)
  file(READ ${source} text)
  string(CONFIGURE "${text}" text @ONLY)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${destination} "${text}")
endfunction()

if(WIN32)
  # tarvex.exe, the licence and a German read-me side by side at the top of the ZIP.
  tarvex_write_crlf(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt)
  tarvex_write_crlf(${PROJECT_SOURCE_DIR}/packaging/windows/LIESMICH.txt
                    ${PROJECT_BINARY_DIR}/LIESMICH.txt)
  install(TARGETS tarvex RUNTIME DESTINATION .)
  install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt ${PROJECT_BINARY_DIR}/LIESMICH.txt
          DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  include(CPack)
  return()
endif()

find_program(TARVEX_GZIP gzip REQUIRED)
# gzip -n leaves out the file's name and time, so that the same page gives the same bytes.
function(tarvex_gzip source destination)
  execute_process(COMMAND ${TARVEX_GZIP} -9 -n -c ${source}
                  OUTPUT_FILE ${destination} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

install(TARGETS tarvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped program still has the compilers' names in .comment, which nothing reads.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:tarvex>\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")

# The manual page, compressed as Debian keeps manual pages (configured in CMakeLists.txt).
tarvex_gzip(${PROJECT_BINARY_DIR}/tarvex.1 ${PROJECT_BINARY_DIR}/tarvex.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/tarvex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package's version is the program's with the package's own revision; its changelog's
# newest entry must name that version.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(tarvex_package_version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog tarvex_changelog_head LIMIT_COUNT 1)
if(NOT tarvex_changelog_head MATCHES "^tarvex \\(${tarvex_package_version}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog begins with \"${tarvex_changelog_head}\": "
                      "its newest entry must be version ${tarvex_package_version}")
endif()
tarvex_gzip(${PROJECT_SOURCE_DIR}/packaging/debian/changelog
            ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
              ${PROJECT_BINARY_DIR}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tarvex)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME tarvex)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The long description below the summary, wrapped at 80 columns as Debian's tools show it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
tarvex does one calculation a run on the numbers of its arguments: the four
basic operations, power and root, factorial, Fibonacci number, and a draw of
six lottery numbers out of 49.

It writes its German texts, results and exit codes byte for byte as the DOS
calculator it reproduces did: code page 437 letters and CR LF line ends, which
scripts can rely on. On a terminal with a UTF-8 locale the letters appear as
their UTF-8 glyphs.")
# The C library is the only run-time dependency; let dpkg-shlibdeps write it down.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
