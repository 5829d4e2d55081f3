# The launch tests run a program built with the library's own entry from a
# folder of their own, to see which tvk.jar it takes.
if(TARGET backendlaunch_test AND TARGET backend_console_program)
    add_dependencies(backendlaunch_test backend_console_program)
    target_compile_definitions(backendlaunch_test PRIVATE
        TVK_LIBRARY_PROGRAM="$<TARGET_FILE:backend_console_program>")
endif()
