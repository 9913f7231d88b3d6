# Writes the desktop entry at install time, when the prefix is known: `cmake --install
# --prefix DIR` chooses it then, not when the build was configured. The menu starts
# the program by its full path, so it works whether or not the prefix's bin folder is
# on the desktop session's PATH (~/.local/bin often is not).
#
# Expects KELVARA_DESKTOP_TEMPLATE (the .desktop.in file) to be set.
set(exe "${CMAKE_INSTALL_PREFIX}/bin/kelvara")
if(NOT IS_ABSOLUTE "${exe}")
  message(FATAL_ERROR "the installation prefix must be an absolute path: ${CMAKE_INSTALL_PREFIX}")
endif()
# Inside double quotes an Exec argument escapes " ` $ and \ with a backslash; a
# backslash is written twice again for the file's own string escaping, and a % twice
# for the field codes.
set(arg "${exe}")
string(REPLACE "\\" "\\\\\\\\" arg "${arg}")
string(REPLACE "\"" "\\\\\"" arg "${arg}")
string(REPLACE "`" "\\\\`" arg "${arg}")
string(REPLACE "$" "\\\\$" arg "${arg}")
string(REPLACE "%" "%%" arg "${arg}")
set(KELVARA_DESKTOP_EXEC "\"${arg}\"")
# TryExec is a plain string: only the file's own escaping.
string(REPLACE "\\" "\\\\" KELVARA_DESKTOP_TRYEXEC "${exe}")
set(entry "${CMAKE_INSTALL_PREFIX}/share/applications/kelvara.desktop")
message(STATUS "Installing: $ENV{DESTDIR}${entry}")
configure_file("${KELVARA_DESKTOP_TEMPLATE}" "$ENV{DESTDIR}${entry}" @ONLY)
# So install_manifest.txt names it, as CMake names its own files: without DESTDIR.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
