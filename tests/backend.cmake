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
