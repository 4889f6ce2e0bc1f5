#pragma once
#include <functional>
#include <thread>

// The worker started at the end of the main window's creation. It waits two
// seconds and then runs its job (the update probe and the customer alerts).
// Destroying it asks the job to stop and joins the thread, so the frame never
// goes away under a running worker.
class StartupWorker {
public:
    using Job = std::function<void(std::stop_token)>;

    StartupWorker() = default;
    ~StartupWorker() { Stop(); }
    StartupWorker(const StartupWorker&) = delete;
    StartupWorker& operator=(const StartupWorker&) = delete;

    void Start(Job job);
    void Stop();

private:
    std::jthread m_thread;
};
