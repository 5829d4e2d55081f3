# The demonstration's own code is compiled into its test: drawCheckerboard
# is called directly, and its Main, renamed so as not to clash with the
# scenario helper's Main, is run whole against the scripted back end.
if(TARGET checkerboard_test)
    target_sources(checkerboard_test PRIVATE ${PROJECT_SOURCE_DIR}/checkerboard.cpp)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/checkerboard.cpp
        PROPERTIES COMPILE_DEFINITIONS "Main=checkerboardMain")
endif()
