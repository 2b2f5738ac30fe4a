#include "WorkerThread.h"

#include <QSemaphore>

TWorkerThread::TWorkerThread() : context(new QObject) {
    context->moveToThread(&thread);
    thread.start();
}

TWorkerThread::~TWorkerThread() {
    thread.quit();
    thread.wait();
    delete context;
}

void TWorkerThread::Run(std::function<void()> job) {
    // Each job reports its own failures; nothing may end the thread's event loop.
    QMetaObject::invokeMethod(
        context,
        [job = std::move(job)] {
            try {
                job();
            } catch (...) {
            }
        },
        Qt::QueuedConnection);
}

void TWorkerThread::Finish() {
    QSemaphore done;
    Run([&done] { done.release(); });
    done.acquire();
}
