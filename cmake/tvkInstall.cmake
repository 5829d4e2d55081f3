# The library as a package: cmake --install puts the headers, both archives,
# tvk.jar and a package configuration under the prefix, so that another
# project says find_package(tvk) and links tvk::tvk and tvk::main (or calls
# tvk_add_program). The build folder holds the same configuration for the
# library as built there (scripts/run-program.sh uses it).
include(CMakePackageConfigHelpers)

set(TVK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tvk)
set(TVK_JAR_FILE ${TVK_JAR_INSTALL_DIR}/tvk.jar)
set(TVK_ARCHIVE_MAKER_FILE ${TVK_JAR_INSTALL_DIR}/make-archive.cmake)

install(TARGETS tvk tvk_main EXPORT tvkTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY library/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tvk
    FILES_MATCHING PATTERN "*.h" PATTERN "private" EXCLUDE)
get_property(TVK_BUILT_JAR GLOBAL PROPERTY TVK_JAR_FILE)
install(FILES ${TVK_BUILT_JAR} DESTINATION ${TVK_JAR_INSTALL_DIR})
# What tvk_add_program needs to make the archive of a program's copy of the jar.
install(FILES backend/make-archive.cmake backend/archive-training.txt backend/archive-desktop-classes.txt
    DESTINATION ${TVK_JAR_INSTALL_DIR})
# The class-data archive, when the build made one: made again for the
# installed jar, since the JVM takes an archive only for the jar it was
# made from. Under DESTDIR it names the staged jar, and the JVM passes it over.
get_property(TVK_BUILT_ARCHIVE GLOBAL PROPERTY TVK_ARCHIVE_FILE)
install(CODE "
    set(jar \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TVK_JAR_INSTALL_DIR}/tvk.jar\")
    if(EXISTS \"${TVK_BUILT_ARCHIVE}\")
        message(STATUS \"Making: \${jar} class-data archive tvk.jsa\")
        # A scratch folder per installed jar: installs into two places may run at once.
        string(MD5 work \"\${jar}\")
        execute_process(COMMAND \"${CMAKE_COMMAND}\" -DJAVA=${Java_JAVA_EXECUTABLE} \"-DJAR=\${jar}\"
            \"-DARCHIVE=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TVK_JAR_INSTALL_DIR}/tvk.jsa\"
            -DWORK=${PROJECT_BINARY_DIR}/backend/archive-install-\${work}
            -P \"${PROJECT_SOURCE_DIR}/backend/make-archive.cmake\")
    endif()")
install(EXPORT tvkTargets NAMESPACE tvk:: DESTINATION ${TVK_CMAKE_DIR})

set(TVK_CONFIG_STAGE ${PROJECT_BINARY_DIR}/cmake-install)
configure_package_config_file(cmake/tvkConfig.cmake.in ${TVK_CONFIG_STAGE}/tvkConfig.cmake
    INSTALL_DESTINATION ${TVK_CMAKE_DIR}
    PATH_VARS TVK_JAR_FILE TVK_ARCHIVE_MAKER_FILE)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tvkConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES
    ${TVK_CONFIG_STAGE}/tvkConfig.cmake
    ${PROJECT_BINARY_DIR}/tvkConfigVersion.cmake
    cmake/tvkProgram.cmake
    DESTINATION ${TVK_CMAKE_DIR})

# The same package, for the library in this build folder.
export(EXPORT tvkTargets NAMESPACE tvk:: FILE ${PROJECT_BINARY_DIR}/tvkTargets.cmake)
set(TVK_JAR_FILE tvk.jar)
set(TVK_ARCHIVE_MAKER_FILE ${PROJECT_SOURCE_DIR}/backend/make-archive.cmake)
configure_package_config_file(cmake/tvkConfig.cmake.in ${PROJECT_BINARY_DIR}/tvkConfig.cmake
    INSTALL_DESTINATION .
    INSTALL_PREFIX ${PROJECT_BINARY_DIR}
    PATH_VARS TVK_JAR_FILE TVK_ARCHIVE_MAKER_FILE)
configure_file(cmake/tvkProgram.cmake ${PROJECT_BINARY_DIR}/tvkProgram.cmake COPYONLY)
