# Run by CPack on the staged files before it packs them (CPACK_PRE_BUILD_SCRIPTS): removes from
# the programs the compiler's .comment section, which install's strip keeps, with the strip of the
# build (CPACK_TIKVARA_STRIP).
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS programs)
    execute_process(COMMAND "${CPACK_TIKVARA_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "strip failed on ${program}")
    endif()
endforeach()
