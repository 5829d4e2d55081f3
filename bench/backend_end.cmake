# The program of the back end's end benchmark; bench/backend_end_run.sh runs
# it against the back end, tvk.jar, which it finds beside itself, and
# against the scripted back end of the tests.
add_executable(backend_end_client ${CMAKE_CURRENT_SOURCE_DIR}/backend_end_client.cpp)
target_link_libraries(backend_end_client PRIVATE tvk_main tvk tvk_flags)
set_target_properties(backend_end_client PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(backend_end_client tvk_backend)
