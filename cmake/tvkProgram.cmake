# tvk_add_program(name source...): a program built with the library. Its
# process entry (the library's main) starts the back end and then runs the
# program's own Main. A copy of tvk.jar is put beside the program, where the
# program looks for its back end first, so it runs from any folder; the copy
# gets a class-data archive of its own, since the JVM takes an archive only
# for the jar it was made for, and the program starts as fast as the
# checkerboard.
#
# The program's own sources are compiled with -Wall -Wextra, which catch a
# beginner's slips such as `if (total = 3)`; the library's headers come in
# as system headers, so every warning is about the program's own code.
# TVK_WARNINGS=OFF (cmake -DTVK_WARNINGS=OFF, or set before the call)
# compiles them without.
option(TVK_WARNINGS "Compile the sources of tvk_add_program with -Wall -Wextra" ON)

function(tvk_add_program name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE tvk::main tvk::tvk)
    # An installed library's headers are system headers already; the
    # library built in the same project (add_subdirectory) needs saying so.
    target_include_directories(${name} SYSTEM PRIVATE
        $<TARGET_PROPERTY:tvk::tvk,INTERFACE_INCLUDE_DIRECTORIES>)
    if(TVK_WARNINGS)
        target_compile_options(${name} PRIVATE -Wall -Wextra)
    endif()
    get_property(jar GLOBAL PROPERTY TVK_JAR_FILE)
    if(TARGET tvk_backend)
        add_dependencies(${name} tvk_backend)
    endif()
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${jar} $<TARGET_FILE_DIR:${name}>/tvk.jar
        VERBATIM)
    # The copy is made when the program is linked: a program is linked again
    # whenever the jar changes, or it would go on running the old back end.
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${jar})
    get_property(maker GLOBAL PROPERTY TVK_ARCHIVE_MAKER)
    find_program(TVK_JAVA java)
    if(maker AND TVK_JAVA)
        add_custom_command(TARGET ${name} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -DJAVA=${TVK_JAVA} -DJAR=$<TARGET_FILE_DIR:${name}>/tvk.jar
                    -DARCHIVE=$<TARGET_FILE_DIR:${name}>/tvk.jsa -DUNLESS_CURRENT=ON
                    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name}-archive -P ${maker}
            VERBATIM)
    endif()
endfunction()
