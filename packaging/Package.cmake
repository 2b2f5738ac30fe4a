# The Debian package: `cpack -G DEB` in the build folder (or `cmake --build <dir> --target
# package`) makes tikvara_<version>_<arch>.deb from the install rules.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tikvara)
set(CPACK_PACKAGE_VENDOR "Tikvara")
set(CPACK_PACKAGE_CONTACT "Tikvara maintainers <tikvara@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arithmetic trainer in pictures for young children")
set(CPACK_PACKAGE_DESCRIPTION
    "Tikvara asks addition, subtraction, multiplication and division questions from plain-text
task files, shows each operand as a board of pictures and lets the child tap the answer.
The user interface is in Russian. Sample task files for ages four to eight are included.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# fonts-liberation2 gives the windows a metric match for the fonts they were laid out in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), libjpeg62-turbo, fonts-liberation2")

include(CPack)
