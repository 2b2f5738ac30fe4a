// One reading of a task file, alone in its process, so that the process's peak resident memory
// is the reader's: by default the marker search of level 2, with --question the first question
// line of level 1 read whole. Exit status 0 when found, 1 when not, 2 on an error.
#include "quiz/TaskReader.h"

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const bool question = argc == 3 && std::string(argv[1]) == "--question";
    if (argc != 2 && !question) {
        std::cerr << "usage: scan-rss [--question] TASKFILE\n";
        return 2;
    }
    try {
        TTaskReader reader;
        reader.Open(argv[argc - 1]);
        if (!question) {
            return reader.FindSection('2') ? 0 : 1;
        }
        return reader.FindSection('1') && !reader.NextLine().empty() ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 2;
    }
}
