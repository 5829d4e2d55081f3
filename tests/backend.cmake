# The back end's tests, one program per command family (backend_<family>_test.cpp,
# sharing support/backend_driver.h), start tvk.jar themselves and drive it with
# command lines, so they need the jar built first and the java launcher to run it.
file(GLOB TVK_BACKEND_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/backend_*_test.cpp)
if(TARGET tvk_backend)
    find_package(Java 17 REQUIRED COMPONENTS Runtime)
    foreach(source ${TVK_BACKEND_TESTS})
        get_filename_component(name ${source} NAME_WE)
        add_dependencies(${name} tvk_backend)
        target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
        target_compile_definitions(${name} PRIVATE
            TVK_JAR="${CMAKE_BINARY_DIR}/tvk.jar"
            TVK_JAVA="${Java_JAVA_EXECUTABLE}")
    endforeach()
endif()

# Programs built with the library, run end to end against the jar from the build
# folder, where they find it: the checkerboard itself, a console program and a
# graphics program.
set(TVK_END_TO_END backend_endtoend_test)
if(TARGET ${TVK_END_TO_END} AND TARGET checkerboard)
    add_dependencies(${TVK_END_TO_END} checkerboard)
    target_compile_definitions(${TVK_END_TO_END} PRIVATE TVK_CHECKERBOARD="$<TARGET_FILE:checkerboard>")
endif()

if(TARGET ${TVK_END_TO_END} AND TARGET tvk_main AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/backend_console_program.cpp)
    add_executable(backend_console_program ${CMAKE_CURRENT_SOURCE_DIR}/backend_console_program.cpp)
    target_link_libraries(backend_console_program PRIVATE tvk_main tvk tvk_flags)
    set_target_properties(backend_console_program PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    add_dependencies(${TVK_END_TO_END} backend_console_program)
    target_compile_definitions(${TVK_END_TO_END} PRIVATE
        TVK_CONSOLE_PROGRAM="$<TARGET_FILE:backend_console_program>")
endif()

if(TARGET ${TVK_END_TO_END} AND TARGET tvk_main AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/backend_graphics_program.cpp
        AND EXISTS ${CMAKE_SOURCE_DIR}/library/gobjects.h)
    add_executable(backend_graphics_program ${CMAKE_CURRENT_SOURCE_DIR}/backend_graphics_program.cpp)
    target_link_libraries(backend_graphics_program PRIVATE tvk_main tvk tvk_flags)
    set_target_properties(backend_graphics_program PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    add_dependencies(${TVK_END_TO_END} backend_graphics_program)
    target_compile_definitions(${TVK_END_TO_END} PRIVATE
        TVK_GRAPHICS_PROGRAM="$<TARGET_FILE:backend_graphics_program>")
endif()

# A pixel-image program, run end to end by the buffered-image tests of the back end.
set(TVK_IMAGE_TEST backend_bufferedimage_test)
if(TARGET ${TVK_IMAGE_TEST} AND TARGET tvk_main)
    add_executable(backend_image_program ${CMAKE_CURRENT_SOURCE_DIR}/backend_image_program.cpp)
    target_link_libraries(backend_image_program PRIVATE tvk_main tvk tvk_flags)
    set_target_properties(backend_image_program PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    add_dependencies(${TVK_IMAGE_TEST} backend_image_program)
    target_compile_definitions(${TVK_IMAGE_TEST} PRIVATE TVK_IMAGE_PROGRAM="$<TARGET_FILE:backend_image_program>")
endif()
