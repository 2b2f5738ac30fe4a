# Run at install time, when the prefix is known: writes the launcher and the desktop entries with
# the installed files' full paths, quoted so that any prefix works, blanks, quotes, dollars and
# backslashes in it included. Expects TIKVARA_PROGRAM, TIKVARA_SAMPLES, TIKVARA_LAUNCHER,
# TIKVARA_TEACHER, TIKVARA_APPLICATIONS, TIKVARA_SOURCE, TIKVARA_BINARY and TIKVARA_DOMAIN.

# Inside single quotes of the shell only the quote itself needs care: '\'' ends, adds and reopens.
function(shell_quoted out value)
    string(REPLACE "'" "'\\''" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# A desktop entry's Exec argument: % is written %%, and a path with a character that the entry
# reserves goes in double quotes, in which ", `, $ and \ take a backslash and the string escapes
# of the file then double every backslash.
function(exec_quoted out value)
    string(REPLACE "%" "%%" value "${value}")
    if(value MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
        string(REPLACE "\\" "\\\\\\\\" value "${value}")
        foreach(character "\"" "`" "$")
            string(REPLACE "${character}" "\\\\${character}" value "${value}")
        endforeach()
        set(value "\"${value}\"")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

shell_quoted(TIKVARA_PROGRAM "${TIKVARA_PROGRAM}")
shell_quoted(TIKVARA_SAMPLES "${TIKVARA_SAMPLES}")
configure_file("${TIKVARA_SOURCE}/tikvara-start.in" "${TIKVARA_BINARY}/tikvara-start" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
get_filename_component(launcher_folder "${TIKVARA_LAUNCHER}" DIRECTORY)
file(INSTALL "${TIKVARA_BINARY}/tikvara-start" DESTINATION "${launcher_folder}"
     USE_SOURCE_PERMISSIONS)

exec_quoted(TIKVARA_LAUNCHER "${TIKVARA_LAUNCHER}")
exec_quoted(TIKVARA_TEACHER "${TIKVARA_TEACHER}")
foreach(entry tikvara tikvara-teacher)
    configure_file("${TIKVARA_SOURCE}/${entry}.desktop.in"
                   "${TIKVARA_BINARY}/${TIKVARA_DOMAIN}.${entry}.desktop" @ONLY)
    file(INSTALL "${TIKVARA_BINARY}/${TIKVARA_DOMAIN}.${entry}.desktop"
         DESTINATION "${TIKVARA_APPLICATIONS}")
endforeach()
