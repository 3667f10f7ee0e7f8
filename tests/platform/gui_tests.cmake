# Registers the tests of a widget test program built on gui_test_main.cpp, each run offscreen
# with a Finnish desktop. Further arguments are more environment entries; a later entry for
# the same variable wins.
#
# The environment is set on the discovered tests from a file of our own: a list handed to
# gtest_discover_tests(PROPERTIES ENVIRONMENT ...) reaches the tests as separate arguments,
# so only its first entry would take effect.
set(PILVIKIT_GUI_TEST_MAIN ${CMAKE_CURRENT_LIST_DIR}/gui_test_main.cpp)

function(pilvikit_gui_tests target prefix)
    string(MAKE_C_IDENTIFIER "pilvikit_${prefix}_tests" list)
    gtest_discover_tests(${target} TEST_PREFIX "${prefix}." NO_PRETTY_VALUES TEST_LIST ${list})
    set(env ${PILVIKIT_OFFSCREEN_ENV} "LANG=fi_FI.UTF-8" "LANGUAGE=fi" ${ARGN})
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${list}_environment.cmake)
    file(WRITE ${file}
        "if(DEFINED ${list})\n"
        "  set_tests_properties(\${${list}} PROPERTIES ENVIRONMENT \"${env}\" TIMEOUT 60)\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
