# The thread tests make the system refuse a thread creation: the library's
# calls of pthread_create in the test program go through a wrapper there.
if(TARGET thread_test)
    target_link_options(thread_test PRIVATE -Wl,--wrap=pthread_create)
endif()
