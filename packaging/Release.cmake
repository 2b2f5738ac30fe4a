# The release that packaging/changelog records last, for everything that names a release date:
# TIKVARA_RELEASE_DATE (YYYY-MM-DD) and TIKVARA_RELEASE_EPOCH (seconds, for SOURCE_DATE_EPOCH).
# The version comes from the CMake project alone; the changelog must have an entry for it.

set(TIKVARA_CHANGELOG "${CMAKE_CURRENT_LIST_DIR}/changelog")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${TIKVARA_CHANGELOG}")
file(STRINGS "${TIKVARA_CHANGELOG}" changelog_heads REGEX "^[a-z]" LIMIT_COUNT 1)
file(STRINGS "${TIKVARA_CHANGELOG}" changelog_trailers REGEX "^ -- " LIMIT_COUNT 1)
if(NOT changelog_heads MATCHES "^tikvara \\(([^)]+)\\) ")
    message(FATAL_ERROR "packaging/changelog does not start with an entry for tikvara")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog's latest entry is for ${CMAKE_MATCH_1}, the project "
                        "is ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}")
endif()
if(NOT changelog_trailers MATCHES ">  (.+)$")
    message(FATAL_ERROR "packaging/changelog's latest entry has no date")
endif()
execute_process(COMMAND date -u -d "${CMAKE_MATCH_1}" "+%s;%F"
                OUTPUT_VARIABLE release OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "packaging/changelog's latest date '${CMAKE_MATCH_1}' is not a date")
endif()
list(GET release 0 TIKVARA_RELEASE_EPOCH)
list(GET release 1 TIKVARA_RELEASE_DATE)
