# The nested-compounds benchmark's program; bench/compounds_run.sh runs it
# against the back end, tvk.jar, which it finds beside itself.
add_executable(compounds_client ${CMAKE_CURRENT_SOURCE_DIR}/compounds_client.cpp)
target_link_libraries(compounds_client PRIVATE tvk_main tvk tvk_flags)
set_target_properties(compounds_client PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
