#pragma once
#include <unistd.h>

// Ends the test process with SIGALRM when a step hangs, such as an open that waits for a FIFO's
// writer or a read without end: the test then fails at once instead of holding the suite.
class TWatchdog {
public:
    explicit TWatchdog(unsigned seconds) { ::alarm(seconds); }
    ~TWatchdog() { ::alarm(0); }
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;
};
