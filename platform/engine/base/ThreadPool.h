#pragma once
// A fixed pool of worker threads.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace engine {

class ThreadPool {
public:
    explicit ThreadPool(unsigned threads = 4);
    ~ThreadPool();
    // The shared pool, created on first use.
    static ThreadPool* getDefault();
    // Stops and deletes the shared pool (a later getDefault makes a new one).
    static void destroyDefault();
    // False once stopped.
    bool pushTask(std::function<void()> task);
    // Lets running tasks finish, drops queued ones, joins the workers.
    void stop();
    bool isStopped() const;

private:
    std::vector<std::thread> _workers;
    std::queue<std::function<void()>> _tasks;
    mutable std::mutex _mutex;
    std::condition_variable _cv;
    bool _stopped = false;
};

} // namespace engine
