# Starts the game where there is no desktop to show it on: it must give up cleanly, with one
# line on stderr that names the display and status 1 (not a crash or an abort).
#   cmake -DPROGRAM=<game> -P no_display.cmake
foreach(setting "-u;DISPLAY;-u;WAYLAND_DISPLAY;QT_QPA_PLATFORM=xcb"
                "-u;WAYLAND_DISPLAY;DISPLAY=:987654;QT_QPA_PLATFORM=xcb"
                "-u;DISPLAY;-u;WAYLAND_DISPLAY;-u;QT_QPA_PLATFORM")
    execute_process(
        COMMAND env ${setting} ${PROGRAM}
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
