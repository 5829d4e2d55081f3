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
# folder, where they find it: the checkerboard itself, a console program,
# graphics programs and a program with controls.
set(TVK_END_TO_END backend_endtoend_test)
if(TARGET ${TVK_END_TO_END} AND TARGET checkerboard)
    add_dependencies(${TVK_END_TO_END} checkerboard)
    target_compile_definitions(${TVK_END_TO_END} PRIVATE TVK_CHECKERBOARD="$<TARGET_FILE:checkerboard>")
endif()

# A program of tests/<name>.cpp built with the library beside tvk.jar; a test
# (the end-to-end test unless another is named) finds it through the definition given.
function(tvk_end_to_end_program name definition)
    set(test ${TVK_END_TO_END})
    if(ARGC GREATER 2)
        set(test ${ARGV2})
    endif()
    if(NOT (TARGET ${test} AND TARGET tvk_main AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp))
        return()
    endif()
    add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE tvk_main tvk tvk_flags)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    add_dependencies(${test} ${name})
    target_compile_definitions(${test} PRIVATE ${definition}="$<TARGET_FILE:${name}>")
endfunction()

tvk_end_to_end_program(backend_console_program TVK_CONSOLE_PROGRAM)
tvk_end_to_end_program(backend_graphics_program TVK_GRAPHICS_PROGRAM)
tvk_end_to_end_program(backend_shapes_program TVK_SHAPES_PROGRAM)
tvk_end_to_end_program(backend_controls_program TVK_CONTROLS_PROGRAM)
tvk_end_to_end_program(backend_image_program TVK_IMAGE_PROGRAM backend_bufferedimage_test)
tvk_end_to_end_program(backend_filenames_program TVK_FILENAMES_PROGRAM backend_filenames_test)
tvk_end_to_end_program(backend_end_program TVK_END_PROGRAM)
