# The README's examples are built, as the README shows, against the library
# of this build folder, and their pictures read through its back end.
if(TARGET readme_test)
    find_package(Java 17 REQUIRED COMPONENTS Runtime)
    add_dependencies(readme_test tvk_backend tvk_main)
    target_compile_definitions(readme_test PRIVATE
        TVK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        TVK_BUILD_DIR="${PROJECT_BINARY_DIR}"
        TVK_JAR="${PROJECT_BINARY_DIR}/tvk.jar"
        TVK_JAVA="${Java_JAVA_EXECUTABLE}")
endif()
