#pragma once

// Keeps glibc's CP1251 converter module loaded for the life of the fuzz process. Every reader
// opens and closes a converter of its own; with the last one closed glibc unloads the module and
// the next reader loads it again, and under AddressSanitizer each such load costs milliseconds,
// which would slow every fuzz run twentyfold without testing anything more.
void PinCp1251Converter();
