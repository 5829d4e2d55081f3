# Makes the class-data archive of the back end: a short training run of
# tvk.jar (the commands of a small program, its picture written, the console
# read to its end) whose loaded classes the JVM writes at exit. A launch that
# finds the archive beside the jar maps those classes instead of loading them.
#
# The JVM accepts the archive only for the jar at the path it was made from,
# unchanged since, and from the same JVM; anywhere else it is passed over.
# It is written under another name and renamed when whole: a cut-off archive
# can crash the JVM that maps it. A run that makes none leaves none, and the
# back end starts as before.
#
# cmake -DJAVA=<java> -DJAR=<tvk.jar> -DARCHIVE=<tvk.jsa> -DWORK=<scratch folder>
#       -P make-archive.cmake
set(TRAINING ${CMAKE_CURRENT_LIST_DIR}/archive-training.txt)
foreach(name JAVA JAR ARCHIVE WORK)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "make-archive.cmake: ${name} is not set")
    endif()
endforeach()

set(partial ${ARCHIVE}.part)
file(REMOVE ${ARCHIVE} ${partial})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/pictures)

# The back end's own settings, so that nothing of the caller's steers the run.
set(ENV{TVK_PICTURE_DIR} ${WORK}/pictures)
set(ENV{TVK_SCRIPT} "")
set(ENV{TVK_LOG} "")
set(ENV{TVK_CONSOLE_FDS} "")
execute_process(
    COMMAND ${JAVA} -XX:ArchiveClassesAtExit=${partial} -XX:TieredStopAtLevel=1 -XX:+UseSerialGC
            -jar ${JAR} training
    INPUT_FILE ${TRAINING}
    OUTPUT_FILE ${WORK}/replies.txt
    ERROR_FILE ${WORK}/errors.txt
    RESULT_VARIABLE status
    TIMEOUT 300)

if(status STREQUAL "0" AND EXISTS ${partial})
    file(SIZE ${partial} size)
endif()
if(size)
    file(RENAME ${partial} ${ARCHIVE})
else()
    file(REMOVE ${partial})
    message(WARNING "The back end's class-data archive was not made (${status}; see ${WORK}): "
                    "the back end starts without it.")
endif()
