/*
 * Runs queued tasks on a fixed set of threads. pushTask adds to the queue under the pool's mutex
 * and wakes one worker, which takes the oldest task and runs it with the mutex released, so tasks
 * may push further tasks. stop raises the flag that ends the worker loops, empties the queue and
 * joins the threads; the destructor goes through it. A second mutex guards only the pointer to the
 * shared pool.
 */
#include "base/ThreadPool.h"

namespace engine {

namespace {
std::mutex g_defaultMutex;
ThreadPool* g_default = nullptr;
} // namespace

ThreadPool::ThreadPool(unsigned threads) {
    if (threads == 0) threads = 1;
    _workers.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) {
        _workers.emplace_back([this] {
            for (;;) {
                std::function<void()> task;
                {
                    std::unique_lock<std::mutex> lock(_mutex);
                    _cv.wait(lock, [this] { return _stopped || !_tasks.empty(); });
                    // Tested before the queue is read, because after a stop the wait also ends
                    // with an empty queue.
                    if (_stopped) return;
                    task = std::move(_tasks.front());
                    _tasks.pop();
                }
                if (task) task();
            }
        });
    }
}

ThreadPool::~ThreadPool() { stop(); }

ThreadPool* ThreadPool::getDefault() {
    std::lock_guard<std::mutex> lock(g_defaultMutex);
    if (!g_default) g_default = new ThreadPool();
    return g_default;
}

void ThreadPool::destroyDefault() {
    ThreadPool* pool = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_defaultMutex);
        pool = g_default;
        g_default = nullptr;
    }
    // Deleted with the mutex released: the destructor joins the workers, and a task still running
    // may call getDefault, which would otherwise wait on this lock forever.
    delete pool;
}

bool ThreadPool::pushTask(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_stopped) return false;
        _tasks.push(std::move(task));
    }
    _cv.notify_one();
    return true;
}

void ThreadPool::stop() {
    std::queue<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the mutex the workers wait with, so none can test the old value and then sleep
        // through the wake-up.
        _stopped = true;
        dropped.swap(_tasks);
    }
    // Dropped tasks are destroyed outside the lock: their captures may touch the pool.
    std::queue<std::function<void()>>().swap(dropped);
    _cv.notify_all();
    for (auto& worker : _workers) {
        if (worker.joinable()) worker.join();
    }
    _workers.clear();
}

bool ThreadPool::isStopped() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _stopped;
}

} // namespace engine
