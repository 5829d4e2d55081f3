# The scripted back end: a stand-in "java" that the protocol tests put first
# on the search path (tests/support/scripted_backend.h explains its use).
# Every test program learns its path and may include the helper header.
add_executable(tvk_scripted_java ${CMAKE_CURRENT_SOURCE_DIR}/support/scripted_java.cpp)

foreach(source ${TVK_TEST_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    target_compile_definitions(${name} PRIVATE
        TVK_SCRIPTED_JAVA="$<TARGET_FILE:tvk_scripted_java>")
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    add_dependencies(${name} tvk_scripted_java)
endforeach()
