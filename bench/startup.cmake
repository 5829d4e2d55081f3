# The start-up benchmark's one-line program, built as a student's program is
# (tvk_add_program), in a folder of its own: beside it, its own copy of
# tvk.jar and that copy's class-data archive. bench/startup_run.sh and
# bench/desktop_run.sh run it.
tvk_add_program(startup_program ${CMAKE_CURRENT_SOURCE_DIR}/startup_program.cpp)
set_target_properties(startup_program PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/startup)
