# The thread tests make the system refuse a thread creation: the library's
# calls of pthread_create in the test program go through a wrapper there.
if(TARGET thread_test)
    target_link_options(thread_test PRIVATE -Wl,--wrap=pthread_create)
endif()

# Threads drawing end to end: a program built with the library, run by
# backend_threads_test against tvk.jar.
tvk_end_to_end_program(backend_threads_program TVK_THREADS_PROGRAM backend_threads_test)
