# The link benchmark's program; bench/link_run.sh runs it against the
# scripted back end of the tests.
add_executable(link_client ${CMAKE_CURRENT_SOURCE_DIR}/link_client.cpp)
target_link_libraries(link_client PRIVATE tvk_main tvk tvk_flags)
