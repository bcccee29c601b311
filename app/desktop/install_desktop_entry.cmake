# Run by `cmake --install`: writes the translator's desktop entry for the prefix of this
# installation straight to its place. Set beforehand: LINGVARO_DESKTOP_ENTRY_TEMPLATE (the
# entry with @LINGVARO_EXEC@ for the command), LINGVARO_INSTALL_BINDIR and
# LINGVARO_INSTALL_APPLICATIONS_DIR (each relative to the prefix, or absolute).
cmake_path(ABSOLUTE_PATH LINGVARO_INSTALL_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE bindir)
cmake_path(ABSOLUTE_PATH LINGVARO_INSTALL_APPLICATIONS_DIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE applications)
# The command is the installed path, quoted so that a folder with blanks stays one argument.
set(LINGVARO_EXEC "\"${bindir}/lingvaro\"")
set(entry "$ENV{DESTDIR}${applications}/lingvaro.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${LINGVARO_DESKTOP_ENTRY_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
