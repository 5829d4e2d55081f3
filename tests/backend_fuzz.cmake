# The back end's command parser fuzzed from the Java side: tests/java/BackendCommandFuzz.java
# starts tvk.jar, sends it mutated command lines grown from one line of each
# command (data/backend_command_seeds.txt) and checks that each gets the final
# lines the program waits for, and no others. The random generator is seeded, so
# a run is repeatable; TVK_BACKEND_FUZZ_LINES sets how many lines it sends.
#
# Like the libFuzzer targets, it runs in the plain build only: the back end is
# the same jar in every build.
if(TVK_SANITIZE OR TVK_THREAD_SANITIZE OR NOT TARGET tvk_backend)
    return()
endif()
find_package(Java 17 REQUIRED COMPONENTS Development Runtime)

set(TVK_BACKEND_FUZZ_LINES 3000 CACHE STRING "How many mutated command lines the back end's fuzz test sends")
set(source ${CMAKE_CURRENT_SOURCE_DIR}/java/BackendCommandFuzz.java)
set(classes ${CMAKE_CURRENT_BINARY_DIR}/backend_fuzz_classes)
add_custom_command(
    OUTPUT ${classes}/BackendCommandFuzz.class
    COMMAND ${CMAKE_COMMAND} -E make_directory ${classes}
    COMMAND ${Java_JAVAC_EXECUTABLE} --release 17 -encoding UTF-8 -Xlint:all -Werror -d ${classes} ${source}
    DEPENDS ${source}
    COMMENT "Building the back end's command fuzz test"
    VERBATIM)
add_custom_target(backend_command_fuzz ALL DEPENDS ${classes}/BackendCommandFuzz.class)
add_dependencies(backend_command_fuzz tvk_backend)

add_test(NAME backend_command_fuzz
    COMMAND ${Java_JAVA_EXECUTABLE} -cp ${classes} BackendCommandFuzz
            ${Java_JAVA_EXECUTABLE} ${CMAKE_BINARY_DIR}/tvk.jar
            ${CMAKE_CURRENT_SOURCE_DIR}/data/backend_command_seeds.txt ${TVK_BACKEND_FUZZ_LINES} 1)
set_tests_properties(backend_command_fuzz PROPERTIES TIMEOUT 300)
