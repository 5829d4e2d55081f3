# Makes the class-data archive of the back end: a short training run of
# tvk.jar, launched as a program launches it (the commands of a small
# program, its picture written over an old one, the console read to its
# end), whose loaded classes the JVM writes at exit, on top of its own
# archive of the JDK's common classes. The run first loads the classes
# that a back end showing a real window needs (archive-desktop-classes.txt,
# listed once on a display, since the build may have none), so a launch that
# finds the archive beside the jar maps them too, on screen as off screen.
#
# The JVM accepts the archive only for the jar at the path it was made from,
# unchanged since, and from the same JVM; anywhere else it is passed over,
# and the JDK's own archive still serves. It is written under another name
# and renamed when whole: a cut-off archive can crash the JVM that maps it.
# A run that makes none leaves none, and the back end starts as before.
#
# cmake -DJAVA=<java> -DJAR=<tvk.jar> -DARCHIVE=<tvk.jsa> -DWORK=<scratch folder>
#       [-DUNLESS_CURRENT=ON] -P make-archive.cmake
# With UNLESS_CURRENT, an archive written after the jar was is kept as it is
# (a program's copy of the jar, rebuilt with the jar unchanged).
set(TRAINING ${CMAKE_CURRENT_LIST_DIR}/archive-training.txt)
set(DESKTOP_CLASSES ${CMAKE_CURRENT_LIST_DIR}/archive-desktop-classes.txt)
foreach(name JAVA JAR ARCHIVE WORK)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "make-archive.cmake: ${name} is not set")
    endif()
endforeach()

if(UNLESS_CURRENT AND EXISTS ${ARCHIVE} AND NOT ${JAR} IS_NEWER_THAN ${ARCHIVE})
    return()
endif()

set(partial ${ARCHIVE}.part)
file(REMOVE ${ARCHIVE} ${partial})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/pictures)

# The back end's own settings, so that nothing of the caller's steers the run.
set(ENV{TVK_PICTURE_DIR} ${WORK}/pictures)
set(ENV{TVK_SCRIPT} "")
set(ENV{TVK_LOG} "")
set(ENV{TVK_CONSOLE_FDS} "")
# Off screen, even when the build has a display: the desktop's classes come from the list.
set(ENV{TVK_HEADLESS} "1")
# A picture is there already, as it is when a program runs again: replacing
# one is trained too.
file(WRITE ${WORK}/pictures/training-1.png "")
execute_process(
    COMMAND ${JAVA} -XX:ArchiveClassesAtExit=${partial} -XX:TieredStopAtLevel=1 -XX:+UseSerialGC
            -Dtvk.archiveTrainingClasses=${DESKTOP_CLASSES} -jar ${JAR} training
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
