# The library as another project uses it: installed (under another prefix,
# moved, staged with DESTDIR), found with find_package(tvk), and single files
# built by scripts/run-program.sh.
add_test(NAME package_install
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
set_tests_properties(package_install PROPERTIES TIMEOUT 600)
