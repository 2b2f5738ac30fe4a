# The Debian package: `cmake --build <dir> --target package` (or `cpack -G DEB` in a built build
# folder) makes tikvara_<version>_<arch>.deb from the install rules. Its version is the CMake
# project's; packaging/changelog must have an entry for it (see Release.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/Release.cmake)

set(TIKVARA_DOC_DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tikvara")
install(FILES "${CMAKE_CURRENT_LIST_DIR}/copyright" DESTINATION "${TIKVARA_DOC_DESTINATION}")
# Debian keeps changelogs compressed, and -n leaves the build time out of the archive.
add_custom_command(OUTPUT changelog.gz
    COMMAND gzip -9n < "${TIKVARA_CHANGELOG}" > changelog.gz
    DEPENDS "${TIKVARA_CHANGELOG}"
    COMMENT "Compressing the changelog"
    VERBATIM)
add_custom_target(changelog ALL DEPENDS changelog.gz)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/changelog.gz"
        DESTINATION "${TIKVARA_DOC_DESTINATION}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tikvara)
set(CPACK_PACKAGE_VENDOR "Tikvara")
set(CPACK_PACKAGE_CONTACT "Tikvara maintainers <tikvara@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arithmetic trainer in pictures for young children")
# Debian shows the description as it is: lines within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Tikvara asks addition, subtraction, multiplication and division questions
from plain-text task files, shows each operand as a board of pictures and lets
the child tap as many answer tiles as the result. The user interface is in
Russian. Sample task files for ages four to eight are included, and
tikvara-check finds the faults in a teacher's own files before a lesson.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the libraries that the binaries link; fonts-liberation2, which gives the
# windows a metric match for the fonts they were laid out in, is linked by none.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# Qt's own words in the teacher's window, its file dialogs among them, in Russian.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# The package gets stripped copies; the build folder keeps its debug information.
set(CPACK_STRIP_FILES ON)
# Then the compiler's .comment section goes too, as Debian's dh_strip removes it.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/StripComments.cmake")
set(CPACK_TIKVARA_STRIP "${CMAKE_STRIP}")

include(CPack)
