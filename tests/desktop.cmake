# The desktop tests open real windows: their program runs whole under
# tests/desktop/with-display.sh, which gives it a virtual X display and a
# window manager of its own. Every other test runs without a display.
if(TARGET tvk_backend AND TARGET tvk_main AND TARGET checkerboard)
    find_package(Java 17 REQUIRED COMPONENTS Runtime)
    add_executable(desktop_test ${CMAKE_CURRENT_SOURCE_DIR}/desktop_test.cpp)
    target_link_libraries(desktop_test PRIVATE tvk tvk_flags GTest::gtest GTest::gtest_main)
    target_include_directories(desktop_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

    # Beside tvk.jar in the build folder, where a program finds it.
    add_executable(desktop_program ${CMAKE_CURRENT_SOURCE_DIR}/desktop_program.cpp)
    target_link_libraries(desktop_program PRIVATE tvk_main tvk tvk_flags)
    set_target_properties(desktop_program PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

    add_dependencies(desktop_test tvk_backend checkerboard desktop_program)
    target_compile_definitions(desktop_test PRIVATE
        TVK_JAR="${CMAKE_BINARY_DIR}/tvk.jar"
        TVK_JAVA="${Java_JAVA_EXECUTABLE}"
        TVK_CHECKERBOARD="$<TARGET_FILE:checkerboard>"
        TVK_DESKTOP_PROGRAM="$<TARGET_FILE:desktop_program>"
        TVK_SCREEN_CAPTURE="${CMAKE_CURRENT_SOURCE_DIR}/desktop/ScreenCapture.java")
    add_test(NAME desktop_test
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/desktop/with-display.sh $<TARGET_FILE:desktop_test>)
    set_tests_properties(desktop_test PROPERTIES LABELS desktop_test TIMEOUT 300)
endif()
