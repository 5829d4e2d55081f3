# Programs built as students build them, whose start-up goes wrong: one
# defines main instead of Main, one makes a window before main.
tvk_end_to_end_program(own_main_program TVK_OWN_MAIN_PROGRAM startup_test)
tvk_end_to_end_program(global_window_program TVK_GLOBAL_WINDOW_PROGRAM startup_test)
