# The back end's tests start tvk.jar themselves and drive it with command
# lines, so they need the jar built first and the java launcher to run it.
if(TARGET backend_test AND TARGET tvk_backend)
    find_package(Java 17 REQUIRED COMPONENTS Runtime)
    add_dependencies(backend_test tvk_backend)
    target_compile_definitions(backend_test PRIVATE
        TVK_JAR="${CMAKE_BINARY_DIR}/tvk.jar"
        TVK_JAVA="${Java_JAVA_EXECUTABLE}")
endif()

# With the checkerboard program built, the end-to-end test runs it against the jar.
if(TARGET backend_test AND TARGET checkerboard)
    add_dependencies(backend_test checkerboard)
    target_compile_definitions(backend_test PRIVATE TVK_CHECKERBOARD="$<TARGET_FILE:checkerboard>")
endif()

# A console program built with the library, run from the build folder beside tvk.jar.
if(TARGET backend_test AND TARGET tvk_main AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/backend_console_program.cpp)
    add_executable(backend_console_program ${CMAKE_CURRENT_SOURCE_DIR}/backend_console_program.cpp)
    target_link_libraries(backend_console_program PRIVATE tvk_main tvk tvk_flags)
    set_target_properties(backend_console_program PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    add_dependencies(backend_test backend_console_program)
    target_compile_definitions(backend_test PRIVATE
        TVK_CONSOLE_PROGRAM="$<TARGET_FILE:backend_console_program>")
endif()

# A graphics program built with the library, run the same way.
if(TARGET backend_test AND TARGET tvk_main AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/backend_graphics_program.cpp
        AND EXISTS ${CMAKE_SOURCE_DIR}/library/gobjects.h)
    add_executable(backend_graphics_program ${CMAKE_CURRENT_SOURCE_DIR}/backend_graphics_program.cpp)
    target_link_libraries(backend_graphics_program PRIVATE tvk_main tvk tvk_flags)
    set_target_properties(backend_graphics_program PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    add_dependencies(backend_test backend_graphics_program)
    target_compile_definitions(backend_test PRIVATE
        TVK_GRAPHICS_PROGRAM="$<TARGET_FILE:backend_graphics_program>")
endif()
