// Queues of work: the main queue (the main run loop), serial queues each on a thread of its own,
// and the global concurrent queues, one per quality of service, sharing a small thread pool.
#pragma once

#include "platform/dispatch/QualityOfService.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace dispatch {

class Queue : public std::enable_shared_from_this<Queue> {
public:
    using Block = std::function<void()>;

    virtual ~Queue() = default;
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    // The queue of the main thread: its blocks run on the main run loop.
    static std::shared_ptr<Queue> main();

    // A new serial queue: one block at a time, in the order queued, on a thread of its own. When
    // the last reference goes away, the release waits for the queued blocks to finish (unless it
    // happens inside one of them), so it must not happen where those blocks wait for the releaser.
    static std::shared_ptr<Queue> serial(std::string label,
                                         QualityOfService qos = QualityOfService::unspecified);

    // The global concurrent queue of a quality of service.
    static std::shared_ptr<Queue> global(QualityOfService qos = QualityOfService::standard);

    const std::string& label() const { return label_; }
    QualityOfService qos() const { return qos_; }

    // Queues `block` and returns at once.
    virtual void async(Block block) = 0;

    // Queues `block` and returns once it has run. Throws std::logic_error when called from this
    // queue itself (a serial queue waiting on itself never wakes).
    virtual void sync(Block block);

    // Queues `block` once the clock has moved `delay` seconds on (a negative delay counts as 0).
    virtual void after(double delay, Block block);

    // Barrier for tests: returns once every block queued before the call has run (on a global
    // queue: once the queue has nothing left to run). Called on the main thread, it lets the main
    // loop turn whenever one of the awaited blocks waits for the main queue (a sync onto it), so
    // that cannot deadlock; other main-queue work waits for the loop as usual.
    virtual void wait();

    // Whether the calling thread is running this queue's work.
    virtual bool isCurrent() const = 0;

protected:
    Queue(std::string label, QualityOfService qos);

    // Queues `block` and waits until it has run; with `pumpMain` on the main thread, runs the main
    // queue's due work while waiting.
    void runAndWait(Block block, bool pumpMain);
    void requireNotCurrent(const char* what) const;
    // Queues a block that a caller is about to wait for.
    virtual void enqueueWaited(Block block) { async(std::move(block)); }

private:
    friend class Clock;
    std::string label_;
    QualityOfService qos_;
};

}  // namespace dispatch
