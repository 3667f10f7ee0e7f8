# Starts the game where there is no desktop to show it on: it must give up cleanly, with one
# line on stderr that names the display and status 1 (not a crash or an abort). The runtime
# folder is an empty one of the test's own, so that a Wayland desktop the tests run on is not
# found in it.
#   cmake -DPROGRAM=<game> -P no_display.cmake
set(runtime ${CMAKE_CURRENT_BINARY_DIR}/no_display_runtime)
file(MAKE_DIRECTORY ${runtime})
file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
# env takes its -u options before any assignment.
foreach(setting "-u;DISPLAY;-u;WAYLAND_DISPLAY;QT_QPA_PLATFORM=xcb"
                "-u;WAYLAND_DISPLAY;DISPLAY=:987654;QT_QPA_PLATFORM=xcb"
                "-u;DISPLAY;-u;WAYLAND_DISPLAY;-u;QT_QPA_PLATFORM"
                # No X display answers, so the game looks for Wayland too, and finds none.
                "-u;WAYLAND_DISPLAY;-u;QT_QPA_PLATFORM;DISPLAY=:987654"
                "-u;QT_QPA_PLATFORM;DISPLAY=:987654;WAYLAND_DISPLAY=wayland-987654")
    execute_process(
        COMMAND env -u XDG_SESSION_TYPE ${setting} XDG_RUNTIME_DIR=${runtime} ${PROGRAM}
        RESULT_VARIABLE status
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        TIMEOUT 30)
    string(REPLACE ";" " " shown "${setting}")
    if(NOT status STREQUAL "1")
        message(FATAL_ERROR "with ${shown}: exit status '${status}', expected 1\nstderr:\n${err}")
    endif()
    string(REGEX MATCHALL "\n" newlines "${err}")
    list(LENGTH newlines lines)
    if(NOT lines EQUAL 1 OR NOT err MATCHES "\n$")
        message(FATAL_ERROR "with ${shown}: expected exactly one line on stderr, got:\n${err}")
    endif()
    if(NOT err MATCHES "display")
        message(FATAL_ERROR "with ${shown}: the message doesn't mention the display:\n${err}")
    endif()
    if(NOT out STREQUAL "")
        message(FATAL_ERROR "with ${shown}: unexpected output on stdout:\n${out}")
    endif()
    message(STATUS "with ${shown}: ${err}")
endforeach()
