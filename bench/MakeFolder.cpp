// Writes the data folder of a played run (see WriteDataFolder), for the programs that the X
// benchmark starts in it.
#include "TaskFiles.h"

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::cerr << "usage: make-folder FOLDER QUESTIONS [WIDTH HEIGHT]\n";
        return 2;
    }
    try {
        WriteDataFolder(argv[1], std::stoi(argv[2]), argc == 5 ? std::stoi(argv[3]) : 40,
                        argc == 5 ? std::stoi(argv[4]) : 40);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
