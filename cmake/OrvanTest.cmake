# orvan_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One QtTest executable per test file, run headless by CTest.
function(orvan_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORVAN_BIN_DIR=${ORVAN_BIN_DIR}"
        TIMEOUT 300)
endfunction()
