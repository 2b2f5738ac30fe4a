// One marker search of level 2 in a task file, alone in its process, so that the process's peak
// resident memory is the reader's: exit status 0 when found, 1 when not, 2 on an error.
#include "quiz/TaskReader.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: scan-rss TASKFILE\n";
        return 2;
    }
    try {
        TTaskReader reader;
        reader.Open(argv[1]);
        return reader.FindSection('2') ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 2;
    }
}
