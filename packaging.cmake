# What `cmake --install` puts where (the program, the manual pages, the licence, the user's
# read-me), and for Windows and DOS the archive made of it (target "zip", presets "zip" and
# "dos-zip"). The Debian package is built from debian/ by dpkg-buildpackage, which installs the
# same files and adds Debian's own.

# Installed directories get the same modes whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(cmake/source_date_epoch.cmake)

# Adds the target "zip": FILE packed from what `cmake --install` puts at PREFIX (with the further
# INSTALL_ARGS) inside the folder STAGE, its MEMBERS in this fixed order, every time
# SOURCE_DATE_EPOCH's (the DOS time, which is local, as UTC's), the same for the strip's time.
function(tarvex_add_zip file stage prefix)
  cmake_parse_arguments(PARSE_ARGV 3 zip "" "" "INSTALL_ARGS;MEMBERS;DEPENDS")
  set(at_packages_time ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${tarvex_source_date_epoch} TZ=UTC0)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${file}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${at_packages_time} ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${prefix}
            ${zip_INSTALL_ARGS}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${at_packages_time}
            ${CMAKE_COMMAND} -E tar cf ${file} --format=zip -- ${zip_MEMBERS}
    DEPENDS tarvex ${zip_DEPENDS}
    COMMENT "Packing ${name}"
    VERBATIM)
  add_custom_target(zip DEPENDS ${file})
endfunction()
# Files read here rather than configured: a change to one configures the build again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/debian/changelog ${PROJECT_SOURCE_DIR}/NEWS
             ${PROJECT_SOURCE_DIR}/packaging/rpm/tarvex.spec ${PROJECT_SOURCE_DIR}/LICENSE
             ${PROJECT_SOURCE_DIR}/packaging/windows/LIESMICH.txt)

# The notices of the C run time that a toolchain links into the program (TARVEX_RUNTIME_NOTICES,
# NAME=FILE pairs from the toolchain file: musl's for the static programs, mingw-w64's for
# Windows), in the text NOTICES beside the licence; a build that links none statically has none.
# The licence holds tarvex's own notice and fast_float's.
set(tarvex_notices "")
foreach(notice IN LISTS TARVEX_RUNTIME_NOTICES)
  string(REGEX REPLACE "=.*" "" notice_name "${notice}")
  string(REGEX REPLACE "^[^=]*=" "" notice_file "${notice}")
  if(NOT EXISTS ${notice_file})
    message(FATAL_ERROR "The notice of ${notice_name}, which the program links, is not at "
                        "${notice_file}: the toolchain's package is missing or has moved")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${notice_file})
  file(READ ${notice_file} notice_text)
  if(tarvex_notices STREQUAL "")
    string(APPEND tarvex_notices
      "tarvex ${PROJECT_VERSION}: the notices of what the program links beside its own code.\n"
      "Its own licence, and fast_float's, whose headers it is compiled with, are in LICENSE.\n"
      "GCC's start and end code (and, where the program needs them, its run-time helpers)\n"
      "are linked in too; the GCC Runtime Library Exception asks no notice for them.\n")
  endif()
  string(APPEND tarvex_notices "\n${notice_name}, linked into the program, under the terms that "
                               "its Debian package gives\n(${notice_file}):\n\n${notice_text}")
endforeach()

if(TARVEX_DOS)
  # The DOS archive (target "zip", preset "dos-zip") as DOS users take software: an 8.3 name and
  # the layout that DOS package managers read, every name in DOS's 8.3 form:
  #   APPINFO/TARVEX.LSM          the package's description, its fields from the project's data
  #   BIN/TARVEX.COM              the program
  #   DOC/TARVEX/LIESMICH.TXT     the German read-me
  #   DOC/TARVEX/LICENSE.TXT      the licence
  #   DOC/TARVEX/FASTFLT.TXT      the notice of fast_float, which the program is compiled with
  #   SOURCE/TARVEX/SOURCES.TGZ   the source tarball
  # The texts are DOS text files that TYPE shows: code page 437, CR LF, at most 79 columns
  # (packaging/dos/make_dos_text.py).
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/packaging/dos/LIESMICH.TXT
               ${PROJECT_SOURCE_DIR}/packaging/dos/TARVEX.LSM
               ${PROJECT_SOURCE_DIR}/packaging/dos/FASTFLT.TXT
               ${PROJECT_SOURCE_DIR}/packaging/dos/make_dos_text.py
               ${PROJECT_SOURCE_DIR}/debian/control)

  # The archive's name: as much of the project's name as the version's digits leave of eight
  # letters, then the digits (tarve100.zip for 1.0.0); the build says it in a file of its own,
  # which the release reads.
  string(REPLACE "." "" dos_version_digits ${PROJECT_VERSION})
  string(LENGTH ${dos_version_digits} dos_digit_count)
  math(EXPR dos_name_room "8 - ${dos_digit_count}")
  if(dos_name_room LESS 3)
    message(FATAL_ERROR "version ${PROJECT_VERSION} leaves no 8.3 name for the DOS archive")
  endif()
  string(SUBSTRING ${PROJECT_NAME} 0 ${dos_name_room} dos_name_start)
  set(TARVEX_DOS_ARCHIVE ${dos_name_start}${dos_version_digits}.zip)
  file(WRITE ${PROJECT_BINARY_DIR}/dos_archive_name.txt "${TARVEX_DOS_ARCHIVE}\n")

  # TARVEX.LSM's fields: the title, the description and the maintainer from debian/control, the
  # author and the copying policy from the licence, the version, the changelog's newest day.
  file(STRINGS ${PROJECT_SOURCE_DIR}/debian/control control_lines
       REGEX "^(Maintainer|Description): ")
  foreach(line IN LISTS control_lines)
    if(line MATCHES "^Maintainer: (.*)$")
      set(TARVEX_LSM_MAINTAINER "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^Description: (.)(.*)$")
      string(TOUPPER "${CMAKE_MATCH_1}" first_letter)
      set(TARVEX_LSM_DESCRIPTION "${first_letter}${CMAKE_MATCH_2}")
    endif()
  endforeach()
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_lines)
  list(GET licence_lines 0 licence_name)
  string(REGEX REPLACE " License$" "" TARVEX_LSM_COPYING "${licence_name}")
  list(FILTER licence_lines INCLUDE REGEX "^Copyright \\(c\\) [0-9]+ ")
  list(GET licence_lines 0 licence_holder)
  string(REGEX REPLACE "^Copyright \\(c\\) [0-9]+ " "" TARVEX_LSM_AUTHOR "${licence_holder}")
  set(TARVEX_LSM_TITLE ${PROJECT_NAME})
  # The project has no site of its own: its releases and its address.
  string(REGEX REPLACE "^.*<(.*)>$" "\\1" maintainer_address "${TARVEX_LSM_MAINTAINER}")
  set(TARVEX_LSM_SITE
      "${TARVEX_DOS_ARCHIVE} in each release of ${PROJECT_NAME} (${maintainer_address})")

  # Each text configured (the version, the LSM's fields), then written out for DOS; the licence
  # wrapped where a paragraph is wider than 79 columns.
  set(dos_texts LIESMICH.TXT TARVEX.LSM LICENSE.TXT FASTFLT.TXT)
  set(dos_text_sources packaging/dos/LIESMICH.TXT packaging/dos/TARVEX.LSM LICENSE
                       packaging/dos/FASTFLT.TXT)
  foreach(text source IN ZIP_LISTS dos_texts dos_text_sources)
    file(READ ${PROJECT_SOURCE_DIR}/${source} content)
    string(CONFIGURE "${content}" content @ONLY)
    file(WRITE ${PROJECT_BINARY_DIR}/dos-texts/${text}.utf-8 "${content}")
    set(wrap)
    if(text STREQUAL "LICENSE.TXT")
      set(wrap --wrap)
    endif()
    execute_process(
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/dos/make_dos_text.py ${wrap}
              ${PROJECT_BINARY_DIR}/dos-texts/${text}.utf-8 ${PROJECT_BINARY_DIR}/dos-texts/${text}
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()

  # The source tarball: the release's own (TARVEX_SOURCE_TARBALL, which tools/make_release.sh
  # gives), else made from the commit checked out as the release makes it.
  set(TARVEX_SOURCE_TARBALL "" CACHE FILEPATH
      "The source tarball of the DOS archive (empty: made from the commit checked out)")
  set(dos_sources ${PROJECT_BINARY_DIR}/dos-texts/SOURCES.TGZ)
  if(TARVEX_SOURCE_TARBALL)
    add_custom_command(OUTPUT ${dos_sources}
      COMMAND ${CMAKE_COMMAND} -E copy ${TARVEX_SOURCE_TARBALL} ${dos_sources}
      DEPENDS ${TARVEX_SOURCE_TARBALL} VERBATIM)
    add_custom_target(dos_sources DEPENDS ${dos_sources})
  else()
    find_program(TARVEX_BASH bash REQUIRED)
    # Made at every build of the archive: the commit checked out may have moved on.
    add_custom_target(dos_sources
      COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${tarvex_source_date_epoch}
              ${TARVEX_BASH} ${PROJECT_SOURCE_DIR}/tools/make_source_tarball.sh ${dos_sources}
      BYPRODUCTS ${dos_sources}
      COMMENT "Making the source tarball of the commit checked out"
      VERBATIM)
  endif()

  install(FILES ${PROJECT_BINARY_DIR}/dos-texts/TARVEX.LSM DESTINATION APPINFO)
  install(FILES ${TARVEX_COM} DESTINATION BIN)
  install(FILES ${PROJECT_BINARY_DIR}/dos-texts/LIESMICH.TXT
                ${PROJECT_BINARY_DIR}/dos-texts/LICENSE.TXT
                ${PROJECT_BINARY_DIR}/dos-texts/FASTFLT.TXT
          DESTINATION DOC/TARVEX)
  install(FILES ${dos_sources} DESTINATION SOURCE/TARVEX)

  # The archive packs what `cmake --install` installs.
  set(dos_zip_stage ${PROJECT_BINARY_DIR}/zip-stage)
  tarvex_add_zip(${PROJECT_BINARY_DIR}/${TARVEX_DOS_ARCHIVE} ${dos_zip_stage} ${dos_zip_stage}
    MEMBERS APPINFO/TARVEX.LSM BIN/TARVEX.COM DOC/TARVEX/LIESMICH.TXT DOC/TARVEX/LICENSE.TXT
            DOC/TARVEX/FASTFLT.TXT SOURCE/TARVEX/SOURCES.TGZ
    DEPENDS dos_sources ${dos_sources})
  return()
endif()

if(WIN32)
  # Writes a text file of the source tree with CR LF line ends, the way Windows reads text.
  function(tarvex_write_crlf source destination)
    file(READ ${source} text)
    string(CONFIGURE "${text}" text @ONLY)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${destination} "${text}")
  endfunction()

  # tarvex.exe, the licence and a German read-me side by side at the top of the ZIP. The read-me
  # is UTF-16 with its byte order mark, the one encoding of its letters that every Notepad and
  # cmd.exe's "type" show right in any code page.
  tarvex_write_crlf(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt)
  tarvex_write_crlf(${PROJECT_SOURCE_DIR}/packaging/windows/LIESMICH.txt
                    ${PROJECT_BINARY_DIR}/LIESMICH.utf-8.txt)
  # The notices of mingw-w64's run time, whose copyright names people in their own letters: in
  # UTF-16 too.
  string(REPLACE "\n" "\r\n" notices_crlf "${tarvex_notices}")
  file(WRITE ${PROJECT_BINARY_DIR}/NOTICES.utf-8.txt "${notices_crlf}")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  foreach(text LIESMICH NOTICES)
    execute_process(COMMAND ${Python3_EXECUTABLE} -c
      "import sys; text = open(sys.argv[1], encoding='utf-8', newline='').read(); open(sys.argv[2], 'w', encoding='utf-16', newline='').write(text)"
      ${PROJECT_BINARY_DIR}/${text}.utf-8.txt ${PROJECT_BINARY_DIR}/${text}.txt
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  install(TARGETS tarvex RUNTIME DESTINATION .)
  install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt ${PROJECT_BINARY_DIR}/LIESMICH.txt
          ${PROJECT_BINARY_DIR}/NOTICES.txt DESTINATION .)

  # The target "zip" packs what `cmake --install --strip` installs under one folder; the strip
  # writes SOURCE_DATE_EPOCH's time into the program.
  set(zip_folder tarvex-${PROJECT_VERSION}-win64)
  set(zip_stage ${PROJECT_BINARY_DIR}/zip-stage)
  tarvex_add_zip(${PROJECT_BINARY_DIR}/${zip_folder}.zip ${zip_stage} ${zip_stage}/${zip_folder}
    INSTALL_ARGS --strip
    MEMBERS ${zip_folder}/tarvex.exe ${zip_folder}/LICENSE.txt ${zip_folder}/LIESMICH.txt
            ${zip_folder}/NOTICES.txt
    DEPENDS ${PROJECT_BINARY_DIR}/LICENSE.txt ${PROJECT_BINARY_DIR}/LIESMICH.txt
            ${PROJECT_BINARY_DIR}/NOTICES.txt)
  return()
endif()

find_program(TARVEX_GZIP gzip REQUIRED)
install(TARGETS tarvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped program still has the compilers' names in .comment, which nothing reads.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:tarvex>\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")

# The manual pages (configured in CMakeLists.txt), compressed: the English one in man1, the
# German one in de/man1. gzip -n leaves out the file's name and time, so that the same page gives
# the same bytes.
foreach(language_folder "" "de/")
  execute_process(COMMAND ${TARVEX_GZIP} -9 -n -c ${PROJECT_BINARY_DIR}/${language_folder}tarvex.1
                  OUTPUT_FILE ${PROJECT_BINARY_DIR}/${language_folder}tarvex.1.gz
                  COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${PROJECT_BINARY_DIR}/${language_folder}tarvex.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/${language_folder}man1)
endforeach()
# The user's read-me, not the contributor's README of the source tree, and each version's changes
# for users.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NEWS
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(NOT tarvex_notices STREQUAL "")
  file(WRITE ${PROJECT_BINARY_DIR}/NOTICES "${tarvex_notices}")
  install(FILES ${PROJECT_BINARY_DIR}/NOTICES DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/doc/README.user.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME README.md)
