// One pass over a task file's bytes (OnePass.h) as a process of its own, started as the checker
// is started: the checker's floor. Prints the lines found; exit status 0, or 2 on an error.
#include "OnePass.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: floor-pass TASKFILE\n";
        return 2;
    }
    const std::int64_t lines = CountLinesInOnePass(argv[1]);
    if (lines < 0) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    std::cout << lines << "\n";
    return 0;
}
