#pragma once
#include <QObject>
#include <QThread>
#include <functional>

// A thread of the teacher's window that does what may take long, checking a task file or
// writing a draft, so that the window's event loop stays free. Jobs run one after another in the
// order given; a job sends its result back with a queued call to the object that asked.
class TWorkerThread {
public:
    TWorkerThread();
    ~TWorkerThread(); // waits for the job that runs, drops those not begun
    TWorkerThread(const TWorkerThread&) = delete;
    TWorkerThread& operator=(const TWorkerThread&) = delete;

    void Run(std::function<void()> job);
    // Waits until every job given so far is done: for tests and for the end of the window.
    void Finish();

private:
    QThread thread;
    QObject* context; // lives in the thread, so that queued jobs run there
};
