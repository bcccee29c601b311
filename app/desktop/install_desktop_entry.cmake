# Run by `cmake --install`: writes the translator's desktop entry for the prefix of this
# installation straight to its place. Set beforehand: LINGVARO_DESKTOP_ENTRY_TEMPLATE (the
# entry with @LINGVARO_EXEC@ for the command), LINGVARO_INSTALL_BINDIR and
# LINGVARO_INSTALL_APPLICATIONS_DIR (each relative to the prefix, or absolute).
cmake_path(ABSOLUTE_PATH LINGVARO_INSTALL_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE bindir)
cmake_path(ABSOLUTE_PATH LINGVARO_INSTALL_APPLICATIONS_DIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE applications)

# The Exec value that starts `program` by the Desktop Entry rules, as the translator writes its
# autostart entries: the path is one quoted argument (a folder with blanks stays whole) in which
# '"', '`', '$' and '\' take a backslash, and '%' is doubled so that it is no field code; then the
# value is escaped as a desktop-entry string ('\' doubled, line feeds, tabs and carriage returns
# written as \n, \t and \r).
function(lingvaro_desktop_exec program out)
  set(argument "${program}")
  foreach(reserved "\\" "\"" "`" "$")
    string(REPLACE "${reserved}" "\\${reserved}" argument "${argument}")
  endforeach()
  string(REPLACE "%" "%%" argument "${argument}")
  set(exec "\"${argument}\"")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\n" "\\n" exec "${exec}")
  string(REPLACE "\t" "\\t" exec "${exec}")
  string(REPLACE "\r" "\\r" exec "${exec}")
  set(${out} "${exec}" PARENT_SCOPE)
endfunction()

lingvaro_desktop_exec("${bindir}/lingvaro" LINGVARO_EXEC)
set(entry "$ENV{DESTDIR}${applications}/lingvaro.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${LINGVARO_DESKTOP_ENTRY_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
