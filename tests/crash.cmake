# The crash-report tests run a student's program that dies in the way they
# ask (crash_program.cpp), built with the library's own entry. Its functions
# keep their own frames, so the stack trace names each of them.
if(TARGET crash_test AND TARGET tvk_main)
    add_executable(crash_program ${CMAKE_CURRENT_SOURCE_DIR}/crash_program.cpp)
    target_link_libraries(crash_program PRIVATE tvk_main tvk)
    target_compile_options(crash_program PRIVATE -fno-optimize-sibling-calls)
    add_dependencies(crash_test crash_program)
    target_compile_definitions(crash_test PRIVATE TVK_CRASH_PROGRAM="$<TARGET_FILE:crash_program>")
endif()

# The demonstration's crash reporter, end to end against tvk.jar.
if(TARGET crash_test AND TARGET checkerboard AND TARGET tvk_backend)
    add_dependencies(crash_test checkerboard tvk_backend)
    target_compile_definitions(crash_test PRIVATE TVK_CHECKERBOARD="$<TARGET_FILE:checkerboard>")
endif()
