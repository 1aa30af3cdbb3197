// DecodeAhead: decodes a list of files ahead of their use, on worker threads, while the
// caller still takes them one at a time in the list's order (so what it registers and logs
// stays in that order). Workers run at most kAhead files beyond the first one not taken yet,
// so a caller that stops early (the window closed while loading) leaves little work behind;
// Stop ends them. Result is what decoding one file gives (movable, default-constructible).
#pragma once

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Orvane {

template <typename Result>
class DecodeAhead {
public:
    using Decode = std::function<Result(const std::string& path)>;
    static constexpr size_t kAhead = 12;

    DecodeAhead() = default;
    ~DecodeAhead() { Stop(); }
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // Starts decoding paths, in their order, on `workers` threads (a batch started before is
    // stopped first). decode must be safe to call on several threads at once.
    void Start(std::vector<std::string> paths, Decode decode, int workers) {
        Stop();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            paths_ = std::move(paths);
            results_.clear();
            results_.resize(paths_.size());
            states_.assign(paths_.size(), State::Waiting);
            next_ = 0;
            stopping_ = false;
            decode_ = std::move(decode);
        }
        const int count = std::clamp(workers, 1, 16);
        for (int i = 0; i < count && i < static_cast<int>(paths_.size()); ++i) {
            workers_.emplace_back([this] { Work(); });
        }
    }

    // The result for path when it belongs to the batch and was not taken yet, waiting for its
    // decoding (or decoding it here when no worker has started it); none otherwise.
    std::optional<Result> Take(const std::string& path) {
        std::unique_lock<std::mutex> lock(mutex_);
        size_t index = Front();
        while (index < paths_.size() && (paths_[index] != path || states_[index] == State::Taken)) ++index;
        if (index >= paths_.size() || stopping_) return std::nullopt;
        // Stop waits for every taker to leave before it clears the batch.
        ++takers_;
        if (states_[index] == State::Waiting) {
            states_[index] = State::Decoding;
            lock.unlock();
            Result result = decode_(path);
            lock.lock();
            results_[index] = std::move(result);
            states_[index] = State::Done;
        }
        // Another taker of the same file may have taken it meanwhile: then there is none here.
        changed_.wait(lock, [&] { return states_[index] != State::Decoding || stopping_; });
        std::optional<Result> taken;
        if (states_[index] == State::Done) {
            states_[index] = State::Taken;
            taken = std::move(results_[index]);
        }
        --takers_;
        changed_.notify_all();   // the workers' window moves on (or Stop goes on)
        return taken;
    }

    // Ends the batch: the workers finish the file in hand, the rest is dropped.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& worker : workers_) worker.join();
        workers_.clear();
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return takers_ == 0; });
        paths_.clear();
        results_.clear();
        states_.clear();
        next_ = 0;
    }

private:
    enum class State { Waiting, Decoding, Done, Taken };

    // The first file not taken yet.
    size_t Front() const {
        size_t front = 0;
        while (front < states_.size() && states_[front] == State::Taken) ++front;
        return front;
    }

    void Work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stopping_ || next_ >= paths_.size() || next_ < Front() + kAhead; });
            while (!stopping_ && next_ < paths_.size() && states_[next_] != State::Waiting) ++next_;
            if (stopping_ || next_ >= paths_.size()) return;
            const size_t index = next_++;
            states_[index] = State::Decoding;
            const std::string path = paths_[index];
            lock.unlock();
            Result result = decode_(path);
            lock.lock();
            results_[index] = std::move(result);
            states_[index] = State::Done;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> paths_;
    std::vector<Result> results_;
    std::vector<State> states_;
    size_t next_ = 0;   // the next file a worker starts
    int takers_ = 0;    // Take calls under way
    bool stopping_ = false;
    Decode decode_;
    std::vector<std::thread> workers_;
};

}  // namespace Orvane
