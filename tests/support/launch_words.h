/*
 * launch_words.h: the words a program launches its back end with, as the
 * launch tests expect them: "java", the options that make the JVM start
 * sooner, then the words a test gives.
 *
 *     EXPECT_EQ(javaWith({"-jar", "tvk.jar", "demo"}), out.arguments);
 */
#ifndef _launch_words_h
#define _launch_words_h

#include <string>
#include <vector>

#include <unistd.h>

// The JVM options of every launch: the client compiler alone on one thread,
// the serial collector, the class-data archives mapped where they were made
// to be, and huge pages for the heap where the system has them.
inline std::vector<std::string> quickStart() {
    std::vector<std::string> words = {"-XX:TieredStopAtLevel=1", "-XX:CICompilerCount=1", "-XX:+UseSerialGC",
                                      "-XX:+UnlockDiagnosticVMOptions", "-XX:ArchiveRelocationMode=0"};
    if (access("/sys/kernel/mm/transparent_hugepage/enabled", F_OK) == 0) {
        words.push_back("-XX:+UseTransparentHugePages");
    }
    return words;
}

// "java", the quick-start options, then the words given.
inline std::vector<std::string> javaWith(const std::vector<std::string>& rest) {
    std::vector<std::string> words = {"java"};
    const std::vector<std::string> quick = quickStart();
    words.insert(words.end(), quick.begin(), quick.end());
    words.insert(words.end(), rest.begin(), rest.end());
    return words;
}

#endif // _launch_words_h
