# The image-load benchmark's program; bench/image_load_run.sh runs it
# against the back end, tvk.jar, which it finds beside itself.
add_executable(image_load_client ${CMAKE_CURRENT_SOURCE_DIR}/image_load_client.cpp)
target_link_libraries(image_load_client PRIVATE tvk_main tvk tvk_flags)
set_target_properties(image_load_client PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
