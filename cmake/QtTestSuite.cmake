# add_test_suite(NAME <exe> DIR <folder> LIBS <libs...> [GUI] SOURCES <files in DIR...>)
# One QtTest executable per library; every tst_<Thing>.cpp is one test class and one CTest
# entry, so ctest -j runs the classes in parallel. GUI suites get a QApplication. The suite's
# files are the ones SOURCES lists (relative to DIR), so a file's suite is visible in review.
function(add_test_suite)
    cmake_parse_arguments(ARG "GUI" "NAME;DIR" "LIBS;SOURCES" ${ARGN})
    if(NOT ARG_SOURCES)
        message(FATAL_ERROR "add_test_suite(${ARG_NAME}): SOURCES is required")
    endif()
    list(TRANSFORM ARG_SOURCES PREPEND ${ARG_DIR}/ OUTPUT_VARIABLE _sources)
    add_executable(${ARG_NAME} ${_sources}
        ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp
        ${PROJECT_SOURCE_DIR}/tests/support/TestLocale.h
        ${PROJECT_SOURCE_DIR}/tests/support/WidgetTexts.h
        ${PROJECT_SOURCE_DIR}/tests/support/TestRegistry.h
        ${PROJECT_SOURCE_DIR}/tests/support/TestTree.cpp
        ${PROJECT_SOURCE_DIR}/tests/support/TestTree.h
        ${PROJECT_SOURCE_DIR}/tests/support/ScriptedPrompt.h
        ${PROJECT_SOURCE_DIR}/tests/support/FindChild.h)
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} l10n Qt6::Test project_settings)
    set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC ON)
    if(ARG_GUI)
        target_compile_definitions(${ARG_NAME} PRIVATE TEST_GUI)
        target_link_libraries(${ARG_NAME} PRIVATE Qt6::Widgets)
    endif()
    foreach(_file IN LISTS _sources)
        get_filename_component(_class ${_file} NAME_WE)
        if(NOT _class MATCHES "^tst_" OR NOT _file MATCHES "\\.cpp$")
            continue()
        endif()
        add_test(NAME ${ARG_NAME}.${_class} COMMAND ${ARG_NAME} ${_class})
        set_tests_properties(${ARG_NAME}.${_class} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
    endforeach()
endfunction()
