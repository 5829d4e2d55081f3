# The back end's unit tests (tests/java/tvk/, one package of tests per package
# of the back end) run with JUnit 5 from Debian's junit5 package, all in one
# JVM, against the built tvk.jar: the argument schemas and numbers, the
# commands against the catalogue of wire commands, the event types against
# the library's, the stacking order, the window layout and regions, and the
# packages' freedom from cycles (jdeps on the jar).
set(junit_dir /usr/share/java)
foreach(jar junit-jupiter-api junit-jupiter-params junit-platform-console-standalone)
    if(NOT EXISTS ${junit_dir}/${jar}.jar)
        message(FATAL_ERROR "${junit_dir}/${jar}.jar is missing: the back end's unit tests need JUnit 5 "
                            "(Debian's junit5 package; bash scripts/install-deps.sh test installs it)")
    endif()
endforeach()

file(GLOB_RECURSE TVK_BACKEND_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/java/tvk/*.java)
set(test_classes ${CMAKE_CURRENT_BINARY_DIR}/test-classes)
set(compile_path ${TVK_JAR}:${junit_dir}/junit-jupiter-api.jar:${junit_dir}/junit-jupiter-params.jar)
add_custom_command(
    OUTPUT ${test_classes}.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${test_classes}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${test_classes}
    COMMAND ${Java_JAVAC_EXECUTABLE} --release 17 -encoding UTF-8 -Xlint:all -Xlint:-options -Werror
            -cp ${compile_path} -d ${test_classes} ${TVK_BACKEND_TEST_SOURCES}
    COMMAND ${CMAKE_COMMAND} -E touch ${test_classes}.stamp
    DEPENDS ${TVK_BACKEND_TEST_SOURCES} ${TVK_JAR}
    COMMENT "Building the back end's unit tests"
    VERBATIM)
add_custom_target(tvk_backend_unit_tests DEPENDS ${test_classes}.stamp)
add_dependencies(tvk_backend_unit_tests tvk_backend)

tvk_add_test(backend_java_unit LABELS backend
    COMMAND ${Java_JAVA_EXECUTABLE} -Djava.awt.headless=true
            -Dtvk.jar=${TVK_JAR} -Dtvk.library=${PROJECT_SOURCE_DIR}/library
            -Dtvk.catalogue=${PROJECT_SOURCE_DIR}/tests/data/command_catalogue.txt
            -jar ${junit_dir}/junit-platform-console-standalone.jar
            --class-path ${test_classes}:${TVK_JAR} --scan-class-path ${test_classes}
            --exclude-engine=junit-vintage --fail-if-no-tests --disable-banner --disable-ansi-colors --details=tree
    DEPENDS tvk_backend_unit_tests)
