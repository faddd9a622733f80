# The Debian package: the program and its manual page under /usr, built by `cpack` (preset "deb").
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvex)
set(CPACK_PACKAGE_VENDOR "die tarvex-Entwickler")
set(CPACK_PACKAGE_CONTACT "die tarvex-Entwickler")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "kleine Rechenaufgaben auf der Kommandozeile")
set(CPACK_PACKAGE_DESCRIPTION
    "tarvex rechnet mit den Zahlen seiner Argumente (Grundrechenarten, Potenz, Wurzel, Fakultät, Fibonacci-Zahl, Lottozahlen) und schreibt das Ergebnis in Codepage 437.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The C library is the only run-time dependency; let dpkg-shlibdeps write it down.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
