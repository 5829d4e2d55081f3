# The desktop tests open real windows: their program runs whole under
# tests/desktop/with-display.sh, which gives it a virtual X display and a
# window manager of its own. Every other test runs without a display.
if(TARGET tvk_backend AND TARGET tvk_main AND TARGET checkerboard)
    find_package(Java 17 REQUIRED COMPONENTS Runtime)
    # Beside tvk.jar in the build folder, where a program finds it.
    foreach(program desktop_program desktop_controls_program desktop_typing_program)
        add_executable(${program} ${CMAKE_CURRENT_SOURCE_DIR}/${program}.cpp)
        target_link_libraries(${program} PRIVATE tvk_main tvk tvk_flags)
        set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    endforeach()

    foreach(name desktop_test desktop_console_test)
        add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
        target_link_libraries(${name} PRIVATE tvk tvk_flags GTest::gtest GTest::gtest_main)
        target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
        add_dependencies(${name} tvk_backend checkerboard desktop_program desktop_controls_program
                         desktop_typing_program)
        target_compile_definitions(${name} PRIVATE
            TVK_JAR="${CMAKE_BINARY_DIR}/tvk.jar"
            TVK_JAVA="${Java_JAVA_EXECUTABLE}"
            TVK_CHECKERBOARD="$<TARGET_FILE:checkerboard>"
            TVK_DESKTOP_PROGRAM="$<TARGET_FILE:desktop_program>"
            TVK_CONTROLS_PROGRAM="$<TARGET_FILE:desktop_controls_program>"
            TVK_TYPING_PROGRAM="$<TARGET_FILE:desktop_typing_program>"
            TVK_SCREEN_CAPTURE="${CMAKE_CURRENT_SOURCE_DIR}/desktop/ScreenCapture.java")
        # A program's end on a desktop (the console window it leaves).
        if(TARGET backend_end_program)
            add_dependencies(${name} backend_end_program)
            target_compile_definitions(${name} PRIVATE TVK_END_PROGRAM="$<TARGET_FILE:backend_end_program>")
        endif()
        add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/desktop/with-display.sh $<TARGET_FILE:${name}>)
        set_tests_properties(${name} PROPERTIES LABELS ${name} TIMEOUT 300)
    endforeach()
endif()
