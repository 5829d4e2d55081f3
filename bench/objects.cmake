# The object-deletion benchmark's program; bench/objects_run.sh runs it
# against the back end, tvk.jar, which it finds beside itself.
add_executable(objects_client ${CMAKE_CURRENT_SOURCE_DIR}/objects_client.cpp)
target_link_libraries(objects_client PRIVATE tvk_main tvk tvk_flags)
set_target_properties(objects_client PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
