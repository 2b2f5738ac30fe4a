/*
 * Reads the status file line by line; stol skips the padding after the colon and stops at the
 * unit.
 */
#include "OwnMemory.h"

#include <fstream>

long StatusKib(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}
